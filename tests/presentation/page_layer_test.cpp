/*
 * Tests when a `PageLayer` draws its children flattened as one layer and when it draws them
 * directly. The fixture puts a layer the size of the page into a scene, with a red box covering
 * the left half, and samples the box's centre after each rendered frame. The layer runs on a fake
 * clock, so a pause ends only when the test advances it. A last test checks that a presentation
 * page flattens its content layer only while it is current and has an effect.
 */
#include "support/fake_clock.h"
#include "widgets/page/page_layer.h"
#include "presentation/page_view_fixture.h"
#include "widgets/render_support.h"

#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// The box covers x 0 to 100 of the 200 unit width; pixel (50, 50) lies inside it.
const QSizeF kPage(200, 100);

// A scene holding a layer with one coloured box.
class PageLayerTest : public ::testing::Test
{
protected:
    PageLayerTest()
    {
        scene.setSceneRect(QRectF(QPointF(), kPage));
        // The layer takes the fake clock, so its pause times only pass through `clock.advance`.
        layer = new PageLayer(&clock);
        layer->setSize(kPage);
        scene.addItem(layer);
        box = new QGraphicsRectItem(QRectF(0, 0, 100, 100), layer);
        box->setPen(Qt::NoPen);
        box->setBrush(Qt::red);
    }

    // One frame: the scene handles its changes (as before a view paints), then renders.
    QRgb renderedBox()
    {
        // Processing events first lets the scene apply pending changes before the frame is
        // rendered.
        QCoreApplication::processEvents();
        return test::renderScene(scene, scene.sceneRect()).pixel(50, 50);
    }

    FakeClock clock;
    QGraphicsScene scene;
    PageLayer *layer;
    QGraphicsRectItem *box;
};

TEST_F(PageLayerTest, AFlattenedLayerShowsItsContentAndFollowsChanges)
{
    layer->setFlattened(true);
    EXPECT_EQ(renderedBox(), qRgb(255, 0, 0));
    box->setBrush(Qt::blue);
    EXPECT_EQ(renderedBox(), qRgb(0, 0, 255));
    // After `kWindow` frames with no change, the layer is drawn as a layer.
    for (int i = 0; i < PageLayer::kWindow; ++i)
        renderedBox();
    EXPECT_TRUE(layer->isDrawnAsLayer());
}

TEST_F(PageLayerTest, ContentChangingEveryFramePausesFlatteningForAWhile)
{
    layer->setFlattened(true);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    // Changing the brush before every frame for `kFreshLimit` frames makes the layer pause
    // flattening; each frame still shows the new colour.
    for (int i = 0; i < PageLayer::kFreshLimit; ++i) {
        box->setBrush(colours[i]);
        EXPECT_EQ(renderedBox(), colours[i].rgb());
    }
    // While paused, the box is drawn directly, and changes still appear at once.
    EXPECT_TRUE(layer->isPaused());
    EXPECT_FALSE(layer->isDrawnAsLayer());
    box->setBrush(Qt::red);
    EXPECT_EQ(renderedBox(), qRgb(255, 0, 0)); // drawn directly meanwhile

    // After `kPauseMs` the pause ends and the layer draws flattened again, still showing new
    // colours.
    clock.advance(PageLayer::kPauseMs);
    EXPECT_TRUE(layer->isDrawnAsLayer());
    box->setBrush(Qt::green);
    EXPECT_EQ(renderedBox(), qRgb(0, 255, 0));
}

TEST(PageLayerInPageTest, FlattenedOnlyWhileTheEffectRuns)
{
    const ComponentRegistry registry = test::presentationRegistry();
    PresentationPageView::Options options;
    // The page starts not current, so its effect is not running and the content is not flattened.
    options.current = false;
    PresentationPageView view(ComponentRenderer(registry, {}), test::pageOf({{"effect", "star"}}), kPage,
                              DesignOrientation::landscape, options);
    EXPECT_FALSE(view.contentLayer()->isFlattened());
    view.setCurrent(true);
    EXPECT_TRUE(view.contentLayer()->isFlattened());
    // A page without an effect turns flattening off even while the view is current.
    view.setPage(test::pageOf(Json::object()));
    EXPECT_FALSE(view.contentLayer()->isFlattened());
}

} // namespace
