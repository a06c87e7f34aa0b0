// Video walls and mixed carousels over fake players and a fake clock.

#include "media_view_fixture.h"
#include "render_support.h"

#include "models/component_factory.h"
#include "widgets/component_system/renderers/advanced_component_renderers.h"
#include "widgets/component_system/renderers/interaction_component_renderers.h"
#include "widgets/component_system/route_presence.h"
#include "widgets/component_system/views/board/scroll_viewport.h"
#include "widgets/component_system/views/media/mixed_carousel_view.h"
#include "widgets/component_system/views/media/mixed_carousel_view_state.h"
#include "widgets/component_system/views/media/video_item_view.h"
#include "widgets/component_system/views/media/video_wall_view.h"

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>

namespace orv {
namespace {

// Starts from id "m1" and page "p1", then merges own into it, so a key given in own replaces the
// base one; the id reappears in the carousel's video identity.
ComponentPtr component(const char *type, const Json &own)
{
    Json json = {{"id", "m1"}, {"pageId", "p1"}, {"type", type}};
    json.update(own);
    return ComponentFactory::fromJson(json);
}

// Builds file names from zero, so videos(3) gives v0.mp4, v1.mp4 and v2.mp4.
Json videos(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back("v" + std::to_string(i) + ".mp4");
    return list;
}

class WallCarouselTest : public test::MediaViewTest
{
protected:
    // Releases the built pointer before handing the view to the scene, so the scene alone owns it.
    // The null check is EXPECT rather than ASSERT because gtest's ASSERT_* only compiles in
    // functions that return void.
    VideoWallView *wall(const Json &own, const ComponentRenderContext &render, QSizeF size = QSizeF(600, 400))
    {
        ComponentViewPtr built = InteractionComponentRenderers::videoWall(context, component("videoWall", own), render);
        auto *view = qobject_cast<VideoWallView *>(built.get());
        EXPECT_NE(view, nullptr);
        built.release();
        view->setSize(size);
        page.scene.addItem(view);
        return view;
    }

    // Every carousel is 400 by 200, so one page of its strip is 400 wide, and swipe() presses at
    // its centre.
    MixedCarouselView *carousel(const Json &own, const ComponentRenderContext &render)
    {
        ComponentViewPtr built =
            AdvancedComponentRenderers::mixedCarousel(context, component("mixedCarousel", own), render);
        auto *view = qobject_cast<MixedCarouselView *>(built.get());
        EXPECT_NE(view, nullptr);
        built.release();
        view->setSize(QSizeF(400, 200));
        page.scene.addItem(view);
        return view;
    }

    // The newest player shows a picture, as a playing video would.
    void showPicture(test::FakeMediaPlayer *player)
    {
        player->reportLoaded(true);
        player->reportVideoTracks(1);
        clock.advance(VideoItemView::kFirstWaitMs);
    }

    // Presses, holds for 100 ms, then moves by dx and releases at that point; a negative dx goes
    // to the next page, a positive one to the previous page.
    void swipe(MixedCarouselView &view, double dx)
    {
        const QPointF start = view.mapToScene(QPointF(200, 100));
        auto send = [&](QEvent::Type type, QPointF at) { test::sendSceneMouse(page.scene, type, at); };
        send(QEvent::GraphicsSceneMousePress, start);
        clock.advance(100);
        send(QEvent::GraphicsSceneMouseMove, start + QPointF(dx, 0));
        send(QEvent::GraphicsSceneMouseRelease, start + QPointF(dx, 0));
    }

    // The scene is larger than any view built here, so every tile and carousel lies fully inside
    // it.
    test::ShownScene page{QSizeF(1200, 1200)};
};

// ---- Video wall -----------------------------------------------------------------------

TEST_F(WallCarouselTest, WallGridAndEditorTiles)
{
    // The box is 636 wide with 3 columns and spacing 12, so each tile is (636 - 3 * 12) / 3 = 200.
    // The pitch is 212, with half the spacing, 6, as a margin. Seven videos need ceil(7 / 3) = 3
    // rows, and the content is 3 * 212 = 636 long. In the editor, labels count from 1 and no
    // players are made.
    VideoWallView *view = wall({{"videos", videos(7)}, {"columns", 3}, {"spacing", 12}, {"showLabels", true}},
                               ComponentRenderContext::editor(), QSizeF(636, 400));
    EXPECT_EQ(view->rows(), 3);
    EXPECT_DOUBLE_EQ(view->tileSide(), 200);
    EXPECT_EQ(view->tileRect(0), QRectF(6, 6, 200, 200));
    EXPECT_EQ(view->tileRect(6), QRectF(6, 6 + 2 * 212, 200, 200)); // the last row holds one tile
    EXPECT_DOUBLE_EQ(view->scroll()->contentLength(), 3 * 212);
    EXPECT_EQ(view->labels(), QStringList({"视频 1", "视频 2", "视频 3", "视频 4", "视频 5", "视频 6", "视频 7"}));
    EXPECT_EQ(playerCount(), 0);

    // Columns are clamped again; no labels unless asked.
    VideoWallView *wide = wall({{"videos", videos(2)}, {"columns", 99}}, ComponentRenderContext::editor());
    // A requested 99 columns is clamped to 8.
    EXPECT_EQ(wide->columns(), 8);
    EXPECT_TRUE(wide->labels().isEmpty());
}

TEST_F(WallCarouselTest, WallPlaysOneTilePerVisibleTileOnTheCurrentPageOnly)
{
    // Four columns of 150 in a 600 x 400 box: two rows in sight, a third below.
    VideoWallView *view = wall({{"videos", videos(12)}, {"columns", 4}, {"spacing", 0}}, presentation());
    // In presentation, wall tiles open with repeat on and volume 0 by default, as player(0)'s
    // calls show.
    EXPECT_TRUE(view->isPlaying());
    EXPECT_EQ(view->playingTiles().size(), 12u); // rows 0..2 meet 0..400
    EXPECT_EQ(livePlayers(), 12);
    ASSERT_NE(player(0), nullptr);
    EXPECT_EQ(player(0)->calls, (QStringList{"repeat on", "volume 0", "open /root/v0.mp4 play"}));
    EXPECT_TRUE(view->labels().isEmpty());

    // Scrolled to the bottom of a longer wall: tiles out of sight let their players go.
    VideoWallView *tall = wall({{"videos", videos(20)}, {"columns", 4}, {"spacing", 0}, {"muted", false}},
                               presentation());
    // This count includes the players of both walls.
    const int before = livePlayers();
    EXPECT_EQ(tall->playingTiles().size(), 12u);
    tall->scroll()->jumpTo(tall->scroll()->maxOffset()); // rows 2..4 of 0..4
    EXPECT_EQ(tall->playingTiles().size(), 12u);
    EXPECT_EQ(tall->playingTiles().begin()->first, 8);
    EXPECT_EQ(livePlayers(), before);
    // With muted set to false, tiles open at volume 100.
    EXPECT_EQ(player(playerCount() - 1)->calls.value(1), "volume 100");

    // Leaving the page releases every player.
    ASSERT_TRUE(view->updateComponent(component("videoWall", {{"videos", videos(12)}, {"columns", 4}, {"spacing", 0}}),
                                      presentation(false)));
    ASSERT_TRUE(tall->updateComponent(component("videoWall", {{"videos", videos(20)}, {"columns", 4}, {"spacing", 0}, {"muted", false}}),
                                      presentation(false)));
    EXPECT_EQ(livePlayers(), 0);
    EXPECT_TRUE(view->playingTiles().empty());

    // The route going under another screen releases them too.
    RoutePresence route;
    // The route is set on the context before the wall is built, so the wall follows its current
    // state: two players go when it is covered and come back when it is current again.
    context.route = &route;
    VideoWallView *routed = wall({{"videos", videos(2)}}, presentation());
    EXPECT_EQ(livePlayers(), 2);
    route.setCurrent(false);
    EXPECT_EQ(livePlayers(), 0);
    route.setCurrent(true);
    EXPECT_EQ(livePlayers(), 2);
    // The wall is deleted while route, a local of this test, still exists.
    delete routed;
}

// ---- Mixed carousel -------------------------------------------------------------------

TEST(MixedCarouselInterval, RoundsAndNeverOverflows)
{
    // Seconds become milliseconds, rounded: 2.5 gives 2500 and 0.0004 gives 0.4, which rounds to
    // 0. Zero, negative and NaN give 0, while 1e12 and infinity stop at the largest int instead of
    // overflowing.
    EXPECT_EQ(MixedCarouselViewState::intervalMs(2.5), 2500);
    EXPECT_EQ(MixedCarouselViewState::intervalMs(0.0004), 0);
    EXPECT_EQ(MixedCarouselViewState::intervalMs(0), 0);
    EXPECT_EQ(MixedCarouselViewState::intervalMs(-3), 0);
    EXPECT_EQ(MixedCarouselViewState::intervalMs(1e12), std::numeric_limits<int>::max());
    EXPECT_EQ(MixedCarouselViewState::intervalMs(std::numeric_limits<double>::infinity()),
              std::numeric_limits<int>::max());
    EXPECT_EQ(MixedCarouselViewState::intervalMs(std::nan("")), 0);
}

TEST_F(WallCarouselTest, CarouselShowsImagesForTheIntervalAndVideosToTheirEnd)
{
    // The first page is an image, so a step is pending for 2.5 s, and no player exists until the
    // video page comes up.
    MixedCarouselView *view =
        carousel({{"sources", {"a.png", "clip.mp4", "b.jpg"}}, {"intervalSeconds", 2.5}}, presentation());
    MixedCarouselViewState &state = view->state();
    ASSERT_TRUE(state.hasPendingStep());
    EXPECT_EQ(state.pendingStepMs(), 2500);
    EXPECT_EQ(playerCount(), 0);

    // At the interval the slide starts, and after kSlideMs the index is 1 and the slide is over.
    clock.advance(2500);
    EXPECT_TRUE(state.isAdvancing());
    clock.advance(MixedCarouselView::kSlideMs);
    EXPECT_EQ(state.index(), 1);
    EXPECT_FALSE(state.isAdvancing());
    // The video plays and holds the carousel until it ends.
    ASSERT_EQ(playerCount(), 1);
    ASSERT_NE(view->playingVideo(), nullptr);
    // Carousel videos open with repeat off and volume 100, unlike wall tiles.
    EXPECT_EQ(player(0)->calls, (QStringList{"repeat off", "volume 100", "open /root/clip.mp4 play"}));
    // The identity joins a fixed prefix, the component id, the item index and the source.
    EXPECT_EQ(view->videoIdentity(1), "mixed-video-m1-1-clip.mp4");
    // On a video page no step is scheduled, so 10 s pass without moving.
    EXPECT_FALSE(state.hasPendingStep());
    showPicture(player(0));
    clock.advance(10000);
    EXPECT_EQ(state.index(), 1);
    // A position 100 ms short of a 3000 ms duration counts as finished at the next end check; only
    // then is the usual interval scheduled again.
    player(0)->reportDuration(3000);
    player(0)->reportPosition(2900);
    clock.advance(VideoItemView::kEndCheckMs);
    EXPECT_TRUE(state.videoFinished());
    ASSERT_TRUE(state.hasPendingStep());
    EXPECT_EQ(state.pendingStepMs(), 2500);
    // Leaving the video page releases its player.
    clock.advance(2500 + MixedCarouselView::kSlideMs);
    EXPECT_EQ(state.index(), 2);
    EXPECT_EQ(livePlayers(), 0);

    // From the last back to the first in one 400 ms slide.
    clock.advance(2500);
    EXPECT_TRUE(view->strip()->isAnimating());
    clock.advance(200);
    EXPECT_GT(view->strip()->offset(), 0);
    EXPECT_LT(view->strip()->offset(), 800);
    clock.advance(200);
    EXPECT_EQ(state.index(), 0);
    EXPECT_DOUBLE_EQ(view->strip()->offset(), 0);
}

TEST_F(WallCarouselTest, CarouselFailedVideoCountsAsEndedAndSwipesRestartTheInterval)
{
    // A video first gets a player and no timer; its error counts as its end and starts the 3000 ms
    // interval.
    MixedCarouselView *view = carousel({{"sources", {"clip.mp4", "a.png", "b.png"}}, {"intervalSeconds", 3}},
                                       presentation());
    MixedCarouselViewState &state = view->state();
    ASSERT_EQ(playerCount(), 1);
    EXPECT_FALSE(state.hasPendingStep());
    player(0)->reportError("broken");
    EXPECT_TRUE(state.videoFinished());
    EXPECT_EQ(state.pendingStepMs(), 3000);

    // A swipe to the next page restarts the interval for it; no wrap before the first.
    clock.advance(2000);
    swipe(*view, -200);
    clock.advance(MixedCarouselView::kSlideMs);
    EXPECT_EQ(state.index(), 1);
    EXPECT_EQ(state.pendingStepMs(), 3000);
    clock.advance(2900);
    EXPECT_EQ(state.index(), 1);
    // Swiping back to the video opens a second player, and a further backward swipe stays on page
    // 0.
    swipe(*view, 200);
    clock.advance(MixedCarouselView::kSlideMs);
    EXPECT_EQ(state.index(), 0);
    EXPECT_EQ(playerCount(), 2); // the video starts afresh on a new visit
    swipe(*view, 200);
    clock.advance(MixedCarouselView::kSlideMs);
    EXPECT_EQ(state.index(), 0);
}

TEST_F(WallCarouselTest, CarouselFollowsItsPageAndTheEditor)
{
    MixedCarouselView *view = carousel({{"sources", {"clip.mp4", "a.png"}}, {"intervalSeconds", 1}}, presentation());
    ASSERT_EQ(livePlayers(), 1);
    const ComponentPtr same = component("mixedCarousel", {{"sources", {"clip.mp4", "a.png"}}, {"intervalSeconds", 1}});
    // Updating with the same component but an inactive context releases the player and drops the
    // pending step, so the clock no longer moves the carousel.
    ASSERT_TRUE(view->updateComponent(same, presentation(false)));
    EXPECT_EQ(livePlayers(), 0);
    EXPECT_FALSE(view->state().hasPendingStep());
    clock.advance(10000);
    EXPECT_EQ(view->state().index(), 0);
    // Active again, it opens a new player and plays from the beginning.
    ASSERT_TRUE(view->updateComponent(same, presentation(true)));
    EXPECT_EQ(livePlayers(), 1); // from its beginning
    EXPECT_EQ(playerCount(), 2);

    // Inactive from the start: no timer at all.
    MixedCarouselView *hidden = carousel({{"sources", {"a.png", "b.png"}}}, presentation(false));
    EXPECT_FALSE(hidden->state().hasPendingStep());

    // The editor steps through every item on the interval and never plays.
    const int players = playerCount();
    MixedCarouselView *editor =
        carousel({{"sources", {"clip.mp4", "a.png"}}, {"intervalSeconds", 1}}, ComponentRenderContext::editor());
    EXPECT_EQ(editor->state().pendingStepMs(), 1000);
    clock.advance(1000 + MixedCarouselView::kSlideMs);
    EXPECT_EQ(editor->state().index(), 1);
    EXPECT_EQ(playerCount(), players);

    // One image never moves.
    MixedCarouselView *single = carousel({{"sources", {"a.png"}}, {"intervalSeconds", 1}}, presentation());
    clock.advance(5000);
    EXPECT_EQ(single->state().index(), 0);
    EXPECT_FALSE(single->strip()->isAnimating());
}

} // namespace
} // namespace orv
