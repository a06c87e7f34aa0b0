/*
 * Tests the photo-wall component as built for a page: the auto-scrolling grid of zooming tiles,
 * and the book, accordion, 3D and flip effects that replace the grid. Each view is created through
 * the photo-wall renderer from JSON, placed in a shown scene and driven by the fixture's clock, so
 * every timing check is an exact clock advance, not a wait. Taps go through the scene as a mouse
 * press followed by a release. The layout helpers for the grid and accordion are also checked
 * directly, as plain arithmetic.
 */
#include "media_view_fixture.h"
#include "render_support.h"

#include "models/components/photo_wall_component.h"
#include "widgets/component_system/renderers/advanced_component_renderers.h"
#include "widgets/component_system/views/book/page_flip_view.h"
#include "widgets/component_system/views/photo_wall/flip_photo_card.h"
#include "widgets/component_system/views/photo_wall/photo_grid_view.h"
#include "widgets/component_system/views/photo_wall/photo_wall_3d_view.h"
#include "widgets/component_system/views/photo_wall/photo_wall_accordion_view.h"
#include "widgets/component_system/views/photo_wall/photo_wall_flip_view.h"
#include "widgets/component_system/views/photo_wall/photo_wall_item.h"
#include "widgets/component_system/views/photo_wall/photo_wall_layout.h"
#include "widgets/component_system/views/photo_wall/photo_wall_view.h"

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>

namespace orv {
namespace {

// Builds a JSON array of `count` image names "0.png", "1.png" and so on; zero gives an empty
// array.
Json photos(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(std::to_string(i) + ".png");
    return list;
}

class PhotoWallTest : public test::MediaViewTest
{
protected:
    // Starts from the id, page id and type every wall needs, then lets the test's own keys add to
    // or replace them.
    static std::shared_ptr<const PhotoWallComponent> wall(const Json &own)
    {
        Json json = {{"id", "w1"}, {"pageId", "p1"}, {"type", "photoWall"}};
        json.update(own);
        return PhotoWallComponent::fromJson(json);
    }

    // Creates the view through the renderer, resizes it and adds it to the test scene. The view is
    // checked to really be a PhotoWallView before it is used.
    PhotoWallView *place(const Json &own, const ComponentRenderContext &render, QSizeF size = QSizeF(600, 400))
    {
        ComponentViewPtr built = AdvancedComponentRenderers::photoWall(context, wall(own), render);
        auto *view = qobject_cast<PhotoWallView *>(built.get());
        EXPECT_NE(view, nullptr);
        // The scene takes the item over in addItem below, so the smart pointer gives up ownership
        // here instead of deleting the view at the end of the function.
        built.release();
        view->setSize(size);
        page.scene.addItem(view);
        return view;
    }

    // Sends a press and then a release at one scene point, which is what the views take as a tap.
    void tap(QPointF scenePos)
    {
        for (auto type : {QEvent::GraphicsSceneMousePress, QEvent::GraphicsSceneMouseRelease})
            test::sendSceneMouse(page.scene, type, scenePos);
    }

    // The scene matches the default 600 by 400 view size, so a placed view fills it.
    test::ShownScene page{QSizeF(600, 400)};
};

// At speed 40 per second each 50 ms tick moves 2 units: 50 ms gives 2, and 100 ms more gives 6.
// Started one unit short of the end, the next tick goes back to 0 instead of stopping at the end.
TEST_F(PhotoWallTest, GridScrollsTwoUnitsATickAndStartsAgainAtTheEnd)
{
    PhotoWallView *view = place({{"images", photos(30)}, {"scrollSpeed", 40}}, presentation());
    AutoScrollState &scroll = view->scroll();
    ASSERT_GT(scroll.maxOffset(), 0);
    clock.advance(50);
    EXPECT_DOUBLE_EQ(scroll.offset(), 2);
    clock.advance(100);
    EXPECT_DOUBLE_EQ(scroll.offset(), 6);
    scroll.scrollTo(scroll.maxOffset() - 1);
    clock.advance(50);
    EXPECT_EQ(scroll.offset(), 0);
    // Only the tiles in view (and a margin) exist.
    EXPECT_LT(view->grid()->cells().size(), 30);
    // While the grid scrolls by itself it takes no mouse buttons, so it cannot be dragged.
    EXPECT_EQ(view->grid()->acceptedMouseButtons(), Qt::NoButton);

    // Everything fits: no movement. Speed 0: the user drags it.
    PhotoWallView *fits = place({{"images", photos(3)}, {"scrollSpeed", 300}}, presentation());
    clock.advance(500);
    EXPECT_EQ(fits->scroll().offset(), 0);
    PhotoWallView *still = place({{"images", photos(30)}, {"scrollSpeed", 0}}, presentation());
    // With speed 0 the grid accepts the left button, so it can be dragged, but the clock never
    // moves it.
    EXPECT_EQ(still->grid()->acceptedMouseButtons(), Qt::LeftButton);
    clock.advance(500);
    EXPECT_EQ(still->scroll().offset(), 0);
}

TEST_F(PhotoWallTest, HorizontalGridHasColumnsAsRowsAndNegativeSpacingCountsAsZero)
{
    // 20 tiles in 3 rows with spacing 6, laid out sideways. Each cell is the 100-pixel row height
    // less the spacing, 94, and starts half the spacing (3) into its slot. Tile 4 is in column 1,
    // row 1, so it sits at 103, 103. Seven columns make 700 pixels, so the scroll ends 100 past
    // the 600-pixel view.
    PhotoGridLayout layout{QSizeF(600, 300), 20, 3, 6, true};
    EXPECT_DOUBLE_EQ(layout.cellSize(), 94);
    EXPECT_EQ(layout.cellRect(4), QRectF(3 + 100, 3 + 100, 94, 94));
    EXPECT_DOUBLE_EQ(layout.maxOffset(), 700 - 600);
    // With spacing -10 the cells fill their 100-pixel slots completely. Tile 8 of 9, laid out top
    // to bottom, is the last cell of the third row.
    PhotoGridLayout negative{QSizeF(300, 300), 9, 3, -10, false};
    EXPECT_DOUBLE_EQ(negative.cellSize(), 100);
    EXPECT_EQ(negative.cellRect(8), QRectF(200, 200, 100, 100));
}

TEST_F(PhotoWallTest, TilesZoomWithTheirOwnPeriodAndFreezeWhenTurnedOff)
{
    // Index 8 gets the same period as index 0.
    for (auto [index, period] : {std::pair{0, 7000}, {5, 8000}, {7, 10000}, {8, 7000}})
        EXPECT_EQ(PhotoWallItem::periodMs(index), period) << index;
    PhotoWallView *view = place({{"images", photos(6)}, {"scrollSpeed", 0}}, presentation());
    // 3500 ms is half of tile 0's 7000 ms period, so the zoom is halfway, 0.5. After 7000 ms more
    // it has passed the end and is halfway back.
    clock.advance(3500);
    auto *tile = static_cast<PhotoWallItem *>(view->grid()->cells().value(0));
    ASSERT_NE(tile, nullptr);
    EXPECT_NEAR(tile->zoomValue(), 0.5, 0.01);
    clock.advance(7000);
    EXPECT_NEAR(tile->zoomValue(), 0.5, 0.01); // on its way back
    // Turning "animated" off keeps the tile at the zoom value it had, and stops the frame timer.
    view->updateComponent(wall({{"images", photos(6)}, {"scrollSpeed", 0}, {"animated", false}}), presentation());
    const double frozen = tile->zoomValue();
    clock.advance(2000);
    EXPECT_EQ(tile->zoomValue(), frozen);
    EXPECT_FALSE(view->zoomFramesRunning()); // nothing zooms: no frames either
    // Turned on again, the tile goes on from where it stood.
    view->updateComponent(wall({{"images", photos(6)}, {"scrollSpeed", 0}}), presentation());
    // 700 ms is a tenth of the 7000 ms period, so the zoom, still on its way back, drops by 0.1.
    clock.advance(700);
    EXPECT_NEAR(tile->zoomValue(), frozen - 0.1, 0.01);
    // Other effects have no tiles to zoom.
    view->updateComponent(wall({{"images", photos(6)}, {"effect", "threeD"}}), presentation());
    EXPECT_FALSE(view->zoomFramesRunning());
}

TEST_F(PhotoWallTest, BookEffectTurnsByItselfOnlyInPresentationWithAnInterval)
{
    // Three walls open on the book effect: one with no interval, one with 5 seconds, and one with
    // 5 seconds in the editor. Only the second should ever turn a page.
    PhotoWallView *never = place({{"images", photos(3)}, {"effect", "book"}, {"intervalSeconds", 0}}, presentation());
    PhotoWallView *turns = place({{"images", photos(3)}, {"effect", "book"}, {"intervalSeconds", 5}}, presentation());
    PhotoWallView *editor =
        place({{"images", photos(3)}, {"effect", "book"}, {"intervalSeconds", 5}}, ComponentRenderContext::editor());
    // Waits for the first 5-second interval plus the turn animation, so a page turn has fully
    // finished before the spread is read.
    clock.advance(5000 + PageFlipViewState::kTurnMs);
    auto spread = [](PhotoWallView *v) { return qobject_cast<PageFlipView *>(v->effectView())->state().currentSpread(); };
    EXPECT_EQ(spread(never), 0);
    EXPECT_EQ(spread(turns), 1);
    EXPECT_EQ(spread(editor), 0);
    clock.advance(5000);
    EXPECT_EQ(spread(turns), 2);
}

// Each case is a width, a panel count and a spacing, with the expected gap, wide panel and narrow
// panel. With 1000 and 5 panels, four gaps of 6 leave 976, which is 536.8 plus four times 109.8.
// With 40 panels, 39 gaps leave 366, which is 151.89 plus 39 times 5.49. A spacing of 200 over 300
// pixels comes out as 75, so two gaps take 150 and the panels share the other 150. A single panel
// gets no gap and the whole width.
TEST(AccordionLayoutTest, WidthsOfTheWideAndNarrowPanels)
{
    struct Case
    {
        double width;
        int count;
        double spacing;
        double gap, wide, narrow;
    };
    for (const Case &c : {Case{1000, 5, 6, 6, 536.8, 109.8}, Case{600, 40, 6, 6, 151.89, 5.49},
                          Case{300, 3, 200, 75, 82.5, 33.75}, Case{300, 1, 6, 0, 300, 300}}) {
        const AccordionLayout l = AccordionLayout::compute(c.width, c.count, c.spacing);
        EXPECT_NEAR(l.gap, c.gap, 1e-9) << c.count;
        EXPECT_NEAR(l.wide, c.wide, 1e-9) << c.count;
        EXPECT_NEAR(l.narrow, c.narrow, 1e-9) << c.count;
    }
}

// On a 1000-pixel view, 5 panels get the first accordion case's widths. Panel 0 starts wide.
TEST_F(PhotoWallTest, AccordionWidensTheTappedPanelAndCycles)
{
    PhotoWallView *view = place({{"images", photos(5)}, {"effect", "accordion"}}, presentation(), QSizeF(1000, 300));
    auto *accordion = qobject_cast<PhotoWallAccordionView *>(view->effectView());
    ASSERT_NE(accordion, nullptr);
    EXPECT_NEAR(accordion->panelRects()[0].width(), 536.8, 1e-6);
    // After the widening animation, the tapped panel 3 is wide and panel 0 has shrunk to the
    // narrow width.
    accordion->tapPanel(3);
    clock.advance(PhotoWallAccordionView::kWidenMs + 20);
    EXPECT_NEAR(accordion->panelRects()[3].width(), 536.8, 1e-6);
    EXPECT_NEAR(accordion->panelRects()[0].width(), 109.8, 1e-6);
    // Exactly 3000 ms after the tap, the cycle moves on from the tapped panel to panel 4.
    clock.advance(3000 - PhotoWallAccordionView::kWidenMs - 20);
    EXPECT_EQ(accordion->expandedIndex(), 4);
}

// Four cards start with none selected. Each 3000 ms step selects the next card in the order 1, 2,
// 3, 0, 1.
TEST_F(PhotoWallTest, ThreeDHighlightCyclesAndATapOnTheSelectedCardClearsIt)
{
    PhotoWallView *view = place({{"images", photos(4)}, {"effect", "threeD"}}, presentation());
    auto *wall3d = qobject_cast<PhotoWall3DView *>(view->effectView());
    ASSERT_NE(wall3d, nullptr);
    EXPECT_FALSE(wall3d->selectedIndex().has_value());
    for (int expected : {1, 2, 3, 0, 1}) {
        clock.advance(3000);
        EXPECT_EQ(wall3d->selectedIndex(), expected);
    }
    // 300 ms after a selection, the selected card is scaled to 1.08 and the other cards are dimmed
    // to 0.7 opacity.
    clock.advance(300);
    EXPECT_NEAR(wall3d->cardScale(1), 1.08, 1e-9);
    EXPECT_NEAR(wall3d->cardOpacity(0), 0.7, 1e-9);
    // Tapping the card that is already selected clears the selection. 300 ms later that card is at
    // 0.92 scale and the others are back to full opacity.
    tap(wall3d->grid().cells().value(1)->sceneBoundingRect().center());
    EXPECT_FALSE(wall3d->selectedIndex().has_value());
    clock.advance(300);
    EXPECT_NEAR(wall3d->cardScale(1), 0.92, 1e-9);
    EXPECT_NEAR(wall3d->cardOpacity(0), 1, 1e-9);
    // This lands 3000 ms after the last cycle step, which selects card 1 again.
    clock.advance(2400);
    EXPECT_EQ(wall3d->selectedIndex(), 1);
    // Card 0 and card 7 get the same tilt.
    EXPECT_NEAR(PhotoWall3DView::tilt(0), -0.165, 1e-12);
    EXPECT_NEAR(PhotoWall3DView::tilt(7), -0.165, 1e-12);

    // In the editor the 3D wall neither cycles nor selects a tapped card.
    PhotoWallView *editor = place({{"images", photos(4)}, {"effect", "threeD"}}, ComponentRenderContext::editor());
    auto *still = qobject_cast<PhotoWall3DView *>(editor->effectView());
    clock.advance(9000);
    still->tapCard(0);
    EXPECT_FALSE(still->selectedIndex().has_value());
    EXPECT_FALSE(still->cycleActive());
}

// Card labels count from 1 while card indexes count from 0.
TEST_F(PhotoWallTest, FlipCardsAreNumberedAndTwoQuickTapsTurnOneBack)
{
    PhotoWallView *view = place({{"images", photos(5)}, {"effect", "flip"}}, presentation());
    auto *flip = qobject_cast<PhotoWallFlipView *>(view->effectView());
    ASSERT_NE(flip, nullptr);
    EXPECT_EQ(flip->card(0)->label(), "照片 1");
    EXPECT_EQ(flip->card(4)->label(), "照片 5");
    FlipPhotoCard *card = flip->card(1);
    // One tap turns the card over fully within kTurnMs.
    tap(card->sceneBoundingRect().center());
    clock.advance(FlipPhotoCard::kTurnMs);
    EXPECT_TRUE(card->showsBack());
    // Three taps 100 ms apart each reverse the turn from the point it has reached. The last tap
    // leaves the card turning toward its front, so after kTurnMs it rests unturned, with value 0.
    tap(card->sceneBoundingRect().center());
    clock.advance(100);
    tap(card->sceneBoundingRect().center()); // reverses from where it stands
    clock.advance(100);
    tap(card->sceneBoundingRect().center());
    clock.advance(FlipPhotoCard::kTurnMs);
    EXPECT_FALSE(card->turned());
    EXPECT_EQ(card->value(), 0);
    EXPECT_FALSE(card->showsBack());
}

} // namespace
} // namespace orv
