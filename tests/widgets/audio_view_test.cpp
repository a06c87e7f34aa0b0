/*
 * Tests AudioView as built by DataComponentRenderers::audio from small JSON components, using the
 * media fixture's recording players and fake clock. Each test renders a view, reads the calls its
 * player logged, feeds back loaded, playing, duration, position or error reports, and checks the
 * view's text, slider, placeholder and layout. The cases cover time formatting, which component
 * updates reopen the player, blank and failing sources, playback in the editor and on pages that
 * are not current, and the collapsed bar.
 */
#include "media_view_fixture.h"

#include "models/components/audio_component.h"
#include "widgets/component_system/renderers/data_component_renderers.h"
#include "widgets/component_system/views/media/audio_view.h"

namespace orv {
namespace {

// Gives every component the id, page id and type it needs and merges own over them, then parses
// through AudioComponent::fromJson, the same path a stored document takes.
std::shared_ptr<const AudioComponent> audio(const Json &own)
{
    Json json = {{"id", "a1"}, {"pageId", "p1"}, {"type", "audio"}};
    json.update(own);
    return AudioComponent::fromJson(json);
}

class AudioViewTest : public test::MediaViewTest
{
protected:
    // The renderer hands back a generic ComponentViewPtr. The cast checks that it really built an
    // AudioView. Ownership then moves by releasing built and wrapping the same object in the
    // returned pointer.
    std::unique_ptr<AudioView> render(const Json &own, const ComponentRenderContext &render)
    {
        ComponentViewPtr built = DataComponentRenderers::audio(context, audio(own), render);
        auto *view = qobject_cast<AudioView *>(built.get());
        EXPECT_NE(view, nullptr);
        built.release();
        return std::unique_ptr<AudioView>(view);
    }
};

// format takes milliseconds and drops the remainder, so 65 999 ms counts as 65 s and shows as
// 01:05. Minutes are not folded into hours: 75 min 3 s shows as 75:03.
TEST(AudioFormat, WholeMinutesAndSeconds)
{
    EXPECT_EQ(AudioView::format((75 * 60 + 3) * 1000), "75:03");
    EXPECT_EQ(AudioView::format(65'999), "01:05");
    EXPECT_EQ(AudioView::format(0), "00:00");
}

TEST_F(AudioViewTest, LoadsWithoutPictureAndFollowsThePlayersReports)
{
    // Volume 0.35 reaches the player as 35. The log shows that volume and repeat are set before
    // the file is opened with play, and the relative source is opened as /root/music/a.mp3.
    auto view = render({{"source", "music/a.mp3"}, {"volume", 0.35}, {"loop", false}}, presentation());
    ASSERT_EQ(playerCount(), 1);
    EXPECT_EQ(options[0].video, MediaVideoOutput::none);
    EXPECT_EQ(player(0)->calls, (QStringList{"volume 35", "repeat off", "open /root/music/a.mp3 play"}));
    EXPECT_EQ(view->timesText(), "00:00 / 00:00");
    // Before any duration is reported, the slider maximum is 1 rather than 0.
    EXPECT_EQ(view->sliderMaximum(), 1);
    EXPECT_EQ(view->sliderValue(), 0);

    // The load report alone makes isPlaying true. A duration of 187 000 ms reads 03:07 and becomes
    // the slider maximum, and a position of 65 000 ms reads 01:05 and becomes the slider value.
    player(0)->reportLoaded(true);
    EXPECT_TRUE(view->isPlaying());
    player(0)->reportPlaying(true);
    player(0)->reportDuration(187'000);
    player(0)->reportPosition(65'000);
    EXPECT_EQ(view->timesText(), "01:05 / 03:07");
    EXPECT_EQ(view->sliderMaximum(), 187'000);
    EXPECT_EQ(view->sliderValue(), 65'000);

    // togglePlay only sends pause to the player. The playing state changes only when the player
    // reports it.
    view->togglePlay();
    EXPECT_EQ(player(0)->calls.last(), "pause");
    EXPECT_TRUE(view->isPlaying()); // until the player says so
    player(0)->reportPlaying(false);
    EXPECT_FALSE(view->isPlaying());

    // A new volume reloads; a new loop flag alone does not.
    view->updateComponent(audio({{"source", "music/a.mp3"}, {"volume", 0.35}, {"loop", true}}), presentation());
    EXPECT_EQ(playerCount(), 1);
    // A new volume creates a second player and disposes of the first, so two have been made but
    // one is live. The times reset for the fresh player.
    view->updateComponent(audio({{"source", "music/a.mp3"}, {"volume", 0.5}}), presentation());
    EXPECT_EQ(playerCount(), 2);
    EXPECT_EQ(livePlayers(), 1);
    EXPECT_EQ(view->timesText(), "00:00 / 00:00");
}

TEST_F(AudioViewTest, BlankSourcesAndFailuresShowTheirMessages)
{
    // A whitespace-only source counts as blank. It shows the blank-source message and never
    // creates a player, and togglePlay then has nothing to act on.
    auto blank = render({{"source", "   "}}, presentation());
    EXPECT_EQ(blank->placeholderMessage(), "请选择音频");
    EXPECT_EQ(playerCount(), 0);
    blank->togglePlay(); // nothing loaded: nothing happens

    // This render creates the test's first player, hence player(0). Its error report brings up the
    // failure message and releases the player, leaving none live.
    auto failing = render({{"source", "gone.mp3"}}, presentation());
    player(0)->reportError("no such file");
    EXPECT_EQ(failing->placeholderMessage(), "音频加载失败");
    EXPECT_EQ(livePlayers(), 0);

    // This source gets the same failure message without any error report from a player.
    auto refused = render({{"source", "av://lavfi:sine"}}, presentation());
    EXPECT_EQ(refused->placeholderMessage(), "音频加载失败");
}

TEST_F(AudioViewTest, PlaysInTheEditorButNotOnAPageThatIsNotCurrent)
{
    // In the editor a remote URL is opened unchanged and played.
    auto editor = render({{"source", "http://radio/stream"}}, ComponentRenderContext::editor());
    EXPECT_EQ(player(0)->calls.last(), "open http://radio/stream play");

    // With presentation(false) no player is made, so the count stays at the editor's 1. Switching
    // to presentation(true) creates a second player. Switching back to false releases it, leaving
    // only the editor's player live.
    auto hidden = render({{"source", "a.mp3"}}, presentation(false));
    EXPECT_EQ(playerCount(), 1);
    hidden->updateComponent(audio({{"source", "a.mp3"}}), presentation(true));
    EXPECT_EQ(playerCount(), 2);
    hidden->updateComponent(audio({{"source", "a.mp3"}}), presentation(false));
    EXPECT_EQ(livePlayers(), 1);
}

TEST_F(AudioViewTest, CollapsesAndSpinsWhilePlaying)
{
    // defaultCollapsed starts the bar collapsed, with no play button laid out. After the load
    // report, 500 ms of fake clock turns the artwork to 90 degrees.
    auto view = render({{"source", "a.mp3"}, {"defaultCollapsed", true}}, presentation());
    EXPECT_TRUE(view->isCollapsed());
    view->setSize(QSizeF(300, 80));
    EXPECT_TRUE(view->playButtonRect().isEmpty());
    player(0)->reportLoaded(true);
    clock.advance(500);
    EXPECT_DOUBLE_EQ(view->spinAngle(), 90);

    // Expanding lays the play button and slider out again, and collapse returns to the collapsed
    // state.
    view->expand();
    EXPECT_FALSE(view->playButtonRect().isEmpty());
    EXPECT_FALSE(view->sliderRect().isEmpty());
    view->collapse();
    EXPECT_TRUE(view->isCollapsed());

    // Without controls the bar keeps its collapse button only.
    auto plain = render({{"source", "a.mp3"}, {"showControls", false}}, presentation());
    plain->setSize(QSizeF(300, 80));
    EXPECT_TRUE(plain->playButtonRect().isEmpty());
    EXPECT_TRUE(plain->sliderRect().isEmpty());
    EXPECT_FALSE(plain->collapseButtonRect().isEmpty());
}

} // namespace
} // namespace orv
