/*
 * Checks a single video tile against the fixture's fake players and fake clock. Each test builds a
 * tile through tile(), then drives the newest fake player with load, track, position or error
 * reports and advances the clock. It then checks three things: the calls the tile sent to the
 * player, how often the completion and error callbacks fired, and how many players are still
 * alive.
 */
#include "media_view_fixture.h"

#include "widgets/component_system/views/media/video_item_view.h"

namespace orv {
namespace {

class VideoItemTest : public test::MediaViewTest
{
protected:
    // Builds a tile at volume 0.5, which reaches the player as "volume 50"; the two callbacks only
    // count, so a test can tell a single report from a repeated one.
    std::unique_ptr<VideoItemView> tile(const QString &source, bool loop)
    {
        return std::make_unique<VideoItemView>(
            context, VideoItemView::Parameters{source, loop, 0.5, [this] { ++completed; }, [this] { ++errors; }});
    }
    int completed = 0;
    int errors = 0;
};

TEST_F(VideoItemTest, ASourceWithoutPictureFailsOnceAfterAboutTwoSeconds)
{
    // The padded source is opened as "/root/music.mp3", so the tile trims it and resolves it under
    // the fixture's root.
    auto item = tile(" music.mp3 ", false);
    ASSERT_EQ(playerCount(), 1);
    EXPECT_EQ(player(0)->calls, (QStringList{"repeat off", "volume 50", "open /root/music.mp3 play"}));
    // With no video track reported, the failure lands between 2200 and 2400 ms after opening, and
    // it comes only once.
    clock.advance(2200);
    EXPECT_EQ(errors, 0);
    clock.advance(200);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(item->error(), "No video track");
    // A failed tile releases its player at once.
    EXPECT_EQ(livePlayers(), 0);
    EXPECT_TRUE(prints.lines.contains("==== 视频项无视频轨，视为失败: music.mp3 ===="));
    clock.advance(5000);
    EXPECT_EQ(errors, 1);

    // The same parameters keep the failure; others start again.
    item->setParameters({" music.mp3 ", false, 0.5, {}, {}});
    EXPECT_EQ(playerCount(), 1);
    item->setParameters({"clip.mp4", false, 0.5, {}, {}});
    EXPECT_EQ(playerCount(), 2);
}

TEST_F(VideoItemTest, ATileWithoutLoopReportsItsEndOnce)
{
    auto item = tile("clip.mp4", false);
    // Loaded with one video track: after 250 ms the tile has a surface, and because loop is false
    // it arms the end check.
    player(0)->reportLoaded(true);
    player(0)->reportVideoTracks(1);
    clock.advance(250);
    ASSERT_NE(item->surface(), nullptr);
    EXPECT_TRUE(item->hasEndCheck());
    // With a duration of 5000, a position 400 ms short of the end does not complete, while 250 ms
    // short does; later ticks do not report it again.
    player(0)->reportDuration(5000);
    player(0)->reportPosition(4600);
    clock.advance(250);
    EXPECT_EQ(completed, 0);
    player(0)->reportPosition(4750);
    clock.advance(250);
    EXPECT_EQ(completed, 1);
    player(0)->reportPosition(4900);
    clock.advance(1000);
    EXPECT_EQ(completed, 1);
}

TEST_F(VideoItemTest, ALoopingTileRunsNoEndCheckAndAStaleAttemptIsDropped)
{
    // The rebuild opens player(1) and drops player(0), so one player stays alive and reports from
    // the old attempt have no player left to come from.
    auto item = tile("clip.mp4", true);
    // A rebuild with other parameters while the first attempt still opens.
    item->setParameters({"other.mp4", true, 0.5, {}, {}});
    EXPECT_EQ(livePlayers(), 1);
    // A reported width is enough for the tile to adopt player(1) on the next 250 ms tick.
    player(1)->reportVideoWidth(640);
    clock.advance(250);
    EXPECT_EQ(item->player(), player(1));
    EXPECT_FALSE(item->hasEndCheck());

    // An error after adoption is logged with the source name, and error() carries the player's own
    // message.
    player(1)->reportError("broken");
    EXPECT_TRUE(prints.lines.contains("==== 视频项打开失败: other.mp4 ===="));
    EXPECT_EQ(item->error(), "broken");
}

} // namespace
} // namespace orv
