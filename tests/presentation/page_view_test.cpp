/*
 * Tests `PresentationPageView` by rendering its scene to an image and clicking it in a view at
 * scale 1. Each view is built with the fixture's registry, which records every build of an svg
 * probe, with a context that resolves asset names to files in a temporary folder, and with actions
 * recorded by target. The tests cover background kinds, z order and visibility, taps, portrait
 * geometry and how the current flag drives render contexts, effects and looping animations. The
 * last tests check that republishing a page updates only the components and background image that
 * changed.
 */
#include "presentation/page_view_fixture.h"
#include "widgets/page/page_background.h"
#include "widgets/component_system/component_animation_view.h"
#include "widgets/component_system/configured_image_view.h"
#include "widgets/effects/page_effect_overlay.h"
#include "widgets/render_support.h"

#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

using namespace orv;

namespace {

const QSizeF kPage(400, 300);
const QRgb kRed = qRgb(0xFF, 0x00, 0x00);
const QRgb kGreen = qRgb(0x00, 0xFF, 0x00);
const QRgb kBlue = qRgb(0x00, 0x00, 0xFF);
// Pixels with no component or background over them show this colour.
const QRgb kPageColour = qRgb(0x10, 0x12, 0x16); // the default background colour

// Equal but for the rounding of a gradient's ends.
bool near(QRgb a, QRgb b)
{
    // Each colour channel may differ by up to 3; alpha is not compared.
    return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3
           && std::abs(qBlue(a) - qBlue(b)) <= 3;
}

class PageViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(storage.isValid());
        // Maps an asset name such as "bg.png" to that file in the temporary folder.
        context.resolveAssetPath = [this](const QString &s) { return storage.filePath(s); };
    }

    std::unique_ptr<PresentationPageView> makeView(PagePtr page,
                                                   DesignOrientation orientation = DesignOrientation::landscape,
                                                   bool current = true)
    {
        PresentationPageView::Options options;
        options.onAction = [this](const ButtonActionModel &action) { actions << action.target; };
        options.current = current;
        // A fixed effect seed keeps the effect the same from run to run.
        options.effectSeed = 3;
        return std::make_unique<PresentationPageView>(ComponentRenderer(registry, context), std::move(page), kPage,
                                                      orientation, options);
    }

    // Renders the whole page area of the view's scene to an image.
    static QImage shot(PresentationPageView &view)
    {
        return test::renderScene(view, QRectF(QPointF(), kPage));
    }

    QTemporaryDir storage;
    ComponentBuildContext context;
    // Shared with the registry, so the test reads every probe build the views make.
    std::shared_ptr<std::vector<test::ProbeRecord>> probes = std::make_shared<std::vector<test::ProbeRecord>>();
    ComponentRegistry registry = test::presentationRegistry(probes);
    QStringList actions;
};

TEST_F(PageViewTest, BackgroundsShowColourGradientOrImage)
{
    // The left half of the picture is red and the right half blue, so a filled image shows red at
    // x = 1 and blue at x = 398.
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    QPainter(&photo).fillRect(0, 0, 20, 30, Qt::red);
    ASSERT_TRUE(photo.save(storage.filePath("bg.png")));

    struct Case
    {
        const char *name;
        Json background;
        QRgb left;
        QRgb right;
    };
    // An image without a usable source and a video background both fall back to the colour; the
    // gradient runs from red at the left edge to blue at the right.
    const Case cases[] = {
        {"colour", {{"type", "color"}, {"color", 0xFF00FF00}}, kGreen, kGreen},
        {"image without source", {{"type", "image"}, {"color", 0xFF00FF00}, {"source", ""}}, kGreen, kGreen},
        {"image with a blank source", {{"type", "image"}, {"color", 0xFF00FF00}, {"source", "  "}}, kGreen, kGreen},
        {"video", {{"type", "video"}, {"color", 0xFF00FF00}, {"source", "clip.mp4"}}, kGreen, kGreen},
        {"gradient",
         {{"type", "gradient"}, {"color", 0xFF00FF00},
          {"gradient", {{"colors", {0xFFFF0000, 0xFF0000FF}}, {"beginX", -1}, {"endX", 1}}}},
         kRed, kBlue},
        {"image", {{"type", "image"}, {"color", 0xFF00FF00}, {"source", "bg.png"}, {"fit", "fill"}}, kRed, kBlue},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto view = makeView(test::pageOf({{"background", c.background}}));
        // Only a background with an image view waits for it to load; every other case must have
        // none.
        if (auto *image = qobject_cast<ConfiguredImageView *>(view->backgroundItem()->imageView())) {
            ASSERT_TRUE(test::waitUntil([&] { return image->state() == ConfiguredImageView::State::loaded; }));
        } else {
            EXPECT_EQ(view->backgroundItem()->imageView(), nullptr);
        }
        const QImage image = shot(*view);
        // Pixels near the left and right edges at mid-height show each end of the gradient or
        // image.
        EXPECT_TRUE(near(image.pixel(1, 150), c.left)) << std::hex << image.pixel(1, 150);
        EXPECT_TRUE(near(image.pixel(398, 150), c.right)) << std::hex << image.pixel(398, 150);
    }
}

TEST_F(PageViewTest, VisibleComponentsInLayerOrderOnlyTheyTakeTaps)
{
    // Listed top first; the hidden one covers the whole page.
    auto view = makeView(test::pageOf(
        Json::object(),
        {test::colourBox("high", 100, 100, 200, 150, 0xFF00FF00,
                         {{"zIndex", 5}, {"action", {{"type", "navigatePage"}, {"target", "high"}}}}),
         test::colourBox("low", 0, 0, 200, 150, 0xFFFF0000,
                         {{"zIndex", 1}, {"action", {{"type", "navigatePage"}, {"target", "low"}}}}),
         test::colourBox("hidden", 0, 0, 400, 300, 0xFF0000FF,
                         {{"zIndex", 9}, {"visible", false},
                          {"action", {{"type", "navigatePage"}, {"target", "hidden"}}}})}));

    // The hidden component is never built, so only two items exist.
    EXPECT_EQ(view->componentCount(), 2u);
    EXPECT_EQ(view->componentItem("hidden"), nullptr);
    const QImage image = shot(*view);
    // (50, 50) lies only in "low"; (150, 120) lies in both, and "high" is drawn above by its
    // larger zIndex; (350, 280) lies in neither.
    EXPECT_EQ(image.pixel(50, 50), kRed);
    EXPECT_EQ(image.pixel(150, 120), kGreen);
    EXPECT_EQ(image.pixel(350, 280), kPageColour);

    // Scale 1, so the same points are clicked in page coordinates.
    auto shown = test::showScene(*view);
    QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, QPoint(150, 120));
    QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, QPoint(350, 280));
    // The click at (350, 280) records nothing, so the hidden component covering the page takes no
    // taps.
    EXPECT_EQ(actions, (QStringList{"low", "high"}));
}

TEST_F(PageViewTest, PortraitUsesPortraitGeometryWhereGiven)
{
    const Json portrait = {{"x", 300}, {"y", 200}, {"width", 50}, {"height", 50}, {"rotation", 0}};
    PagePtr page = test::pageOf(Json::object(),
                                {test::colourBox("plain", 10, 20, 50, 50, 0xFFFF0000),
                                 test::colourBox("turned", 100, 20, 50, 50, 0xFF0000FF,
                                                 {{"portraitGeometry", portrait}})});
    auto view = makeView(page, DesignOrientation::portrait);
    // Without portrait geometry a component keeps its landscape position in portrait.
    EXPECT_EQ(view->componentItem("plain")->pos(), QPointF(10, 20));
    EXPECT_EQ(view->componentItem("turned")->pos(), QPointF(300, 200));
    QImage image = shot(*view);
    EXPECT_EQ(image.pixel(30, 40), kRed);
    EXPECT_EQ(image.pixel(320, 220), kBlue);
    // Where "turned" sits in landscape, the portrait page shows only the background.
    EXPECT_EQ(image.pixel(120, 40), kPageColour);

    // Switching back to landscape moves "turned" to its landscape position.
    view->setLayout(kPage, DesignOrientation::landscape);
    EXPECT_EQ(view->componentItem("turned")->pos(), QPointF(100, 20));
}

TEST_F(PageViewTest, ComponentsAndEffectFollowTheCurrentFlag)
{
    auto view = makeView(test::pageOf({{"effect", "snow"}, {"effectIntensity", 7}},
                                      {test::component("probe", "svg", 0, 0, 100, 100)}),
                         DesignOrientation::landscape, /*current=*/false);
    // One probe build, made while the page is not current, so its context is inactive.
    ASSERT_EQ(probes->size(), 1u);
    const ComponentRenderContext &first = probes->back().context;
    EXPECT_EQ(first.mode, ComponentRenderMode::presentation);
    EXPECT_TRUE(first.onAction);
    EXPECT_FALSE(first.isActive);

    PageEffectOverlay *overlay = view->effectOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->effect(), PageEffectType::snow);
    EXPECT_EQ(overlay->intensity(), 7);
    // The overlay matches the page's effect and intensity but is inactive until the page is
    // current.
    EXPECT_FALSE(overlay->isPageActive());
    EXPECT_EQ(overlay->size(), kPage);
    // The overlay lies above the components and accepts no mouse buttons, so taps pass through it.
    EXPECT_GT(overlay->zValue(), view->componentItem("probe")->zValue());
    EXPECT_EQ(overlay->acceptedMouseButtons(), Qt::NoButton);

    // Becoming current activates the overlay and builds the probe again with an active context.
    view->setCurrent(true);
    EXPECT_TRUE(overlay->isPageActive());
    ASSERT_EQ(probes->size(), 2u);
    EXPECT_TRUE(probes->back().context.isActive);

    // A republished page with another effect keeps the overlay; no effect removes it.
    view->setPage(test::pageOf({{"effect", "rain"}, {"effectIntensity", 2}}, view->page()->components));
    EXPECT_EQ(view->effectOverlay(), overlay);
    EXPECT_EQ(overlay->effect(), PageEffectType::rain);
    EXPECT_EQ(overlay->intensity(), 2);
    view->setPage(test::pageOf(Json::object(), view->page()->components));
    EXPECT_EQ(view->effectOverlay(), nullptr);
    // Neither republish built the probe again, since its component did not change.
    EXPECT_EQ(probes->size(), 2u); // the unchanged component was not built again
}

TEST_F(PageViewTest, LoopingAnimationAndEffectRunOnlyWhileThePageIsCurrent)
{
    auto view = makeView(test::pageOf({{"effect", "snow"}, {"effectIntensity", 7}},
                                      {test::colourBox("pulse", 10, 10, 100, 50, 0xFFFF0000,
                                                       {{"animationEffect", "pulse"}})}),
                         DesignOrientation::landscape, /*current=*/false);
    const auto screen = test::showScene(*view);
    auto *animation = qobject_cast<ComponentAnimationView *>(view->componentItem("pulse"));
    ASSERT_NE(animation, nullptr);
    PageEffectOverlay *overlay = view->effectOverlay();
    // Returns whether the component's animation runs and whether the overlay's clock runs.
    const auto running = [&] {
        return std::pair(animation->controller()->state() == QAbstractAnimation::Running,
                         overlay->clock().isRunning());
    };
    EXPECT_EQ(running(), std::pair(false, false)) << "built on a page that is not current";

    view->setCurrent(true);
    EXPECT_EQ(running(), std::pair(true, true));
    view->setCurrent(false);
    EXPECT_EQ(running(), std::pair(false, false));
}

// Five components cover each kind of change: none, a move with a new zIndex, a new colour, removal
// and hiding.
TEST_F(PageViewTest, ARepublishedPageUpdatesOnlyWhatChanged)
{
    const ComponentPtr kept = test::colourBox("kept", 0, 0, 50, 50, 0xFFFF0000);
    const ComponentPtr moved = test::colourBox("moved", 60, 0, 50, 50, 0xFF00FF00);
    const ComponentPtr recoloured = test::colourBox("recoloured", 120, 0, 50, 50, 0xFF0000FF);
    const ComponentPtr removed = test::colourBox("removed", 180, 0, 50, 50, 0xFFFF0000);
    const ComponentPtr hidden = test::colourBox("hidden", 240, 0, 50, 50, 0xFFFF0000);
    auto view = makeView(test::pageOf(Json::object(), {kept, moved, recoloured, removed, hidden}));

    std::map<QString, QPointer<ComponentView>> before;
    for (const char *id : {"kept", "moved", "recoloured", "removed", "hidden"}) {
        before[id] = view->componentItem(id);
        ASSERT_FALSE(before[id].isNull());
        // Each item repaints from its cache when the effect above it animates.
        EXPECT_EQ(before[id]->cacheMode(), QGraphicsItem::DeviceCoordinateCache);
    }

    ComponentGeometry g = moved->geometry;
    g.y = 100;
    // Only geometry and zIndex change, so the item is kept and moved.
    const ComponentPtr movedNow = moved->copyWithCommon({.geometry = g, .zIndex = 3});
    // Same id and box but another colour, so the item is built anew.
    const ComponentPtr recolouredNow = test::colourBox("recoloured", 120, 0, 50, 50, 0xFF00FF00);
    const ComponentPtr hiddenNow = hidden->copyWithCommon({.visible = false});
    const ComponentPtr added = test::colourBox("added", 300, 200, 50, 50, 0xFF0000FF);
    view->setPage(test::pageOf(Json::object(), {kept, movedNow, recolouredNow, hiddenNow, added}));

    // A component with no change keeps its item.
    EXPECT_EQ(view->componentItem("kept"), before["kept"]);
    EXPECT_EQ(view->componentItem("moved"), before["moved"]);
    EXPECT_EQ(view->componentItem("moved")->pos(), QPointF(60, 100));
    // The old item was deleted, so its QPointer is null.
    EXPECT_TRUE(before["recoloured"].isNull()); // built anew
    EXPECT_NE(view->componentItem("recoloured"), nullptr);
    // Removed and hidden components lose their items.
    EXPECT_EQ(view->componentItem("removed"), nullptr);
    EXPECT_EQ(view->componentItem("hidden"), nullptr);
    EXPECT_TRUE(before["removed"].isNull());
    EXPECT_TRUE(before["hidden"].isNull());
    ASSERT_NE(view->componentItem("added"), nullptr);
    // Kept, moved, recoloured and added remain.
    EXPECT_EQ(view->componentCount(), 4u);
    // moved has the highest zIndex now.
    EXPECT_GT(view->componentItem("moved")->zValue(), view->componentItem("added")->zValue());

    const QImage image = shot(*view);
    // The moved box now covers y 100 to 150, so (85, 125) is green and its old place (85, 25) is
    // empty.
    EXPECT_EQ(image.pixel(85, 125), kGreen);
    EXPECT_EQ(image.pixel(85, 25), kPageColour);
    EXPECT_EQ(image.pixel(145, 25), kGreen);
    EXPECT_EQ(image.pixel(205, 25), kPageColour);
    EXPECT_EQ(image.pixel(265, 25), kPageColour);
    // The recoloured box shows green, the removed and hidden places are empty, and the added box
    // shows blue.
    EXPECT_EQ(image.pixel(325, 225), kBlue);
}

TEST_F(PageViewTest, TheBackgroundImageIsReloadedOnlyWhenItsPictureChanges)
{
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::red);
    ASSERT_TRUE(photo.save(storage.filePath("bg.png")));
    const Json image = {{"type", "image"}, {"source", "bg.png"}, {"color", 0xFF00FF00}};
    auto view = makeView(test::pageOf({{"background", image}}));
    // Holds the image view so the test can tell whether it is kept or deleted.
    QPointer<ComponentView> picture = view->backgroundItem()->imageView();
    ASSERT_NE(picture, nullptr);

    Json recoloured = image;
    recoloured["color"] = 0xFF0000FF;
    // A new colour and a new name leave the picture unchanged, so the same image view is kept.
    view->setPage(test::pageOf({{"background", recoloured}, {"name", "renamed"}}));
    EXPECT_EQ(view->backgroundItem()->imageView(), picture);

    // A new fit changes the picture, so the old image view is deleted and another is made.
    Json refit = recoloured;
    refit["fit"] = "contain";
    view->setPage(test::pageOf({{"background", refit}}));
    EXPECT_TRUE(picture.isNull());
    EXPECT_NE(view->backgroundItem()->imageView(), nullptr);

    // A colour background removes the image view.
    Json plain = refit;
    plain["type"] = "color";
    view->setPage(test::pageOf({{"background", plain}}));
    EXPECT_EQ(view->backgroundItem()->imageView(), nullptr);
    // The centre pixel shows the colour set earlier, so the colour background is drawn without an
    // image.
    EXPECT_EQ(shot(*view).pixel(200, 150), kBlue);
}

} // namespace
