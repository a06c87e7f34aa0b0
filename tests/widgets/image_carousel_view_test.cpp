/*
 * Checks the image carousel view: the conversion of its interval, the placeholder for an empty
 * list, auto-play only in presentation on a current page, swipes that wrap around the list, and
 * the index kept in range when the list shrinks. carousel() merges per-test fields into a base
 * component. place() builds the view through the media renderer, hands it to a shown 400×200 scene
 * and returns it. drag() presses at the view's centre, advances the fake clock, then moves and
 * releases, so a swipe's speed is dx over ms: 60 units in 100 ms is 600 units/s.
 */
#include "media_view_fixture.h"
#include "render_support.h"

#include "models/components/image_carousel_component.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/renderers/media_component_renderers.h"
#include "widgets/component_system/views/media/image_carousel_component_view.h"

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>

namespace orv {
namespace {

using View = ImageCarouselComponentView;

std::shared_ptr<const ImageCarouselComponent> carousel(const Json &own)
{
    Json json = {{"id", "c1"}, {"pageId", "p1"}, {"type", "imageCarousel"}};
    // update() overwrites the base keys with any the test gives.
    json.update(own);
    return ImageCarouselComponent::fromJson(json);
}

Json fiveImages()
{
    return Json::array({"1.png", "2.png", "3.png", "4.png", "5.png"});
}

class CarouselTest : public test::MediaViewTest
{
protected:
    View *place(const Json &own, const ComponentRenderContext &render)
    {
        ComponentViewPtr built = MediaComponentRenderers::imageCarousel(context, carousel(own), render);
        auto *view = qobject_cast<View *>(built.get());
        EXPECT_NE(view, nullptr);
        // The view is released from the smart pointer because the scene takes ownership once
        // addItem() is called; otherwise both would delete it.
        built.release();
        view->setSize(QSizeF(400, 200));
        page.scene.addItem(view);
        return view;
    }

    // A horizontal drag over the view, the given distance in the given time.
    void drag(View &view, double dx, int ms)
    {
        const QPointF start = view.mapToScene(QPointF(200, 100));
        auto send = [&](QEvent::Type type, QPointF at) { test::sendSceneMouse(page.scene, type, at); };
        send(QEvent::GraphicsSceneMousePress, start);
        // The time between press and move is what the view measures the swipe speed over.
        clock.advance(ms);
        send(QEvent::GraphicsSceneMouseMove, start + QPointF(dx, 0));
        send(QEvent::GraphicsSceneMouseRelease, start + QPointF(dx, 0));
    }

    test::ShownScene page{QSizeF(400, 200)};
};

TEST(CarouselInterval, DefaultsAndLowerBound)
{
    // Seconds become milliseconds. Zero, negative and NaN fall back to 5000, and 0.2 s rises to
    // 500 ms, the lower bound.
    EXPECT_EQ(View::intervalMs(2.5), 2500);
    EXPECT_EQ(View::intervalMs(0), 5000);
    EXPECT_EQ(View::intervalMs(-3), 5000);
    EXPECT_EQ(View::intervalMs(0.2), 500);
    EXPECT_EQ(View::intervalMs(std::nan("")), 5000);
}

TEST_F(CarouselTest, EmptyAndSingleImageCarouselsStandStill)
{
    View *empty = place({{"images", Json::array()}}, presentation());
    auto placeholders = test::itemsOfType<ComponentPlaceholder>(empty);
    ASSERT_EQ(placeholders.size(), 1u);
    EXPECT_EQ(placeholders[0]->message(), "请添加轮播图片");

    // With one image the indicator reads "1/1". A 3000 units/s swipe (150 in 50 ms) still leaves
    // the index at 0, and nothing auto-plays.
    View *one = place({{"images", {"1.png"}}, {"transition", "fade"}, {"indicatorStyle", "numbers"}}, presentation());
    EXPECT_FALSE(one->isAutoPlaying());
    EXPECT_EQ(one->indicatorText(), "1/1");
    drag(*one, -150, 50);
    EXPECT_EQ(one->index(), 0);
}

TEST_F(CarouselTest, TurnsEveryIntervalInPresentationOnly)
{
    View *shown = place({{"images", fiveImages()}, {"transition", "scale"}, {"intervalSeconds", 2.5}}, presentation());
    EXPECT_EQ(shown->autoPlayInterval(), 2500);
    // 2.5 s gives 2500 ms: one millisecond early the index is still 0, and at 2500 ms it turns to
    // 1 and the switch animation starts.
    clock.advance(2499);
    EXPECT_EQ(shown->index(), 0);
    clock.advance(1);
    EXPECT_EQ(shown->index(), 1);
    EXPECT_TRUE(shown->isSwitching());
    clock.advance(600);
    EXPECT_FALSE(shown->isSwitching());

    // For each transition, neither the editor view nor the view on a page that is not current
    // turns in a full minute. Once updated to a current page, the view turns once after the
    // default 5000 ms.
    for (const char *transition : {"slide", "fade", "flip", "rotate", "slideUp", "slideDown"}) {
        View *editor = place({{"images", fiveImages()}, {"transition", transition}}, ComponentRenderContext::editor());
        View *hidden = place({{"images", fiveImages()}, {"transition", transition}}, presentation(false));
        clock.advance(60'000);
        EXPECT_EQ(editor->index(), 0) << transition;
        EXPECT_FALSE(editor->isAutoPlaying()) << transition;
        EXPECT_EQ(hidden->index(), 0) << transition;
        // The page becomes current: the carousel starts turning.
        hidden->updateComponent(carousel({{"images", fiveImages()}, {"transition", transition}}), presentation(true));
        clock.advance(5000);
        EXPECT_EQ(hidden->index(), 1) << transition;
    }
}

TEST_F(CarouselTest, SwipesGoBothWaysAroundTheList)
{
    View *view = place({{"images", fiveImages()}, {"transition", "fade"}, {"indicatorStyle", "numbers"}}, presentation());
    // A right swipe from the first image wraps to the last, index 4, and the 1-based indicator
    // reads "5/5". The left swipe that follows wraps back to 0.
    drag(*view, 60, 100); // 600 units/s to the right
    EXPECT_EQ(view->index(), 4);
    EXPECT_EQ(view->indicatorText(), "5/5");
    drag(*view, -60, 100);
    EXPECT_EQ(view->index(), 0);
    drag(*view, -6, 100); // 60 units/s: too slow
    EXPECT_EQ(view->index(), 0);

    View *slide = place({{"images", fiveImages()}, {"transition", "slide"}}, presentation());
    drag(*slide, -80, 100);
    EXPECT_EQ(slide->index(), 1);
    // The swipe restarted the interval.
    clock.advance(4999);
    EXPECT_EQ(slide->index(), 1);
}

TEST_F(CarouselTest, AShorterListStillShowsAnImage)
{
    View *view = place({{"images", fiveImages()}, {"transition", "fade"}}, presentation());
    // Index 4 is out of range for two images. The view shows index 1, the last valid one, and
    // still has a current image.
    view->goTo(4);
    view->updateComponent(carousel({{"images", {"1.png", "2.png"}}, {"transition", "fade"}}), presentation());
    EXPECT_EQ(view->shownIndex(), 1);
    EXPECT_NE(view->currentImage(), nullptr);
}

} // namespace
} // namespace orv
