/*
 * Tests for VideoComponentView and the renderers that produce it for video, live stream and HDMI
 * components, using MediaViewTest's fake media players. The fakes record each call as a string and
 * the fixture counts players created, players alive and display wake holds, so a test can see when
 * a player opens, is replaced or is released. Cases cover the editor placeholder, opening with
 * volume, loop and autoplay, replacing the player on source or volume changes but not on a
 * controls change, releasing it while the page or route is not current, reporting a failure once,
 * refusing filter-graph sources, and live streams and HDMI inputs.
 */
#include "media_view_fixture.h"

#include "models/component_factory.h"
#include "models/components/live_stream_component.h"
#include "models/components/video_component.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/renderers/advanced_component_renderers.h"
#include "widgets/component_system/renderers/data_component_renderers.h"
#include "widgets/component_system/renderers/media_component_renderers.h"
#include "widgets/component_system/views/media/video_component_view.h"
#include "widgets/component_system/views/media/video_item_view.h"
#include "widgets/component_system/views/media/video_surface.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace orv {
namespace {

using test::MediaViewTest;
using Shown = VideoComponentView::Shown;

// Keys in own overwrite the fixed id, pageId and type, so a test can change the id while every
// other test gets "v1".
std::shared_ptr<const VideoComponent> video(const Json &own)
{
    Json json = {{"id", "v1"}, {"pageId", "p1"}, {"type", "video"}};
    json.update(own);
    return std::static_pointer_cast<const VideoComponent>(VideoComponent::fromJson(json));
}

QString message(const VideoComponentView &view)
{
    // Returns an empty string when the view shows something other than a placeholder, such as the
    // video surface.
    auto *placeholder = qobject_cast<ComponentPlaceholder *>(view.display());
    return placeholder ? placeholder->message() : QString();
}

class VideoViewTest : public MediaViewTest
{
protected:
    std::unique_ptr<VideoComponentView> render(const ComponentPtr &component, const ComponentRenderContext &render)
    {
        // Builds through the same renderer entry point the app uses, then moves ownership into a
        // pointer of the concrete view type.
        ComponentViewPtr built = MediaComponentRenderers::video(context, component, render);
        auto *view = qobject_cast<VideoComponentView *>(built.get());
        EXPECT_NE(view, nullptr);
        built.release();
        return std::unique_ptr<VideoComponentView>(view);
    }
};

TEST(PlaybackAtEnd, NeedsBothReportsAndAtMost300MsLeft)
{
    // Both position and duration must be reported (non-zero), and at most 300 ms may be left: 5000
    // - 4700 = 300 passes, 5000 - 4699 = 301 does not.
    EXPECT_FALSE(isPlaybackAtEnd(4900, 0));
    EXPECT_FALSE(isPlaybackAtEnd(0, 5000));
    EXPECT_TRUE(isPlaybackAtEnd(4700, 5000));
    EXPECT_FALSE(isPlaybackAtEnd(4699, 5000));
    EXPECT_TRUE(isPlaybackAtEnd(5000, 5000));
}

TEST_F(VideoViewTest, InTheEditorAVideoWaitsForThePageWithoutAPlayer)
{
    // In the editor a video shows a waiting placeholder and creates no player until the page is
    // shown.
    auto view = render(video({{"source", "clips/a.mp4"}}), ComponentRenderContext::editor());
    EXPECT_EQ(view->objectName(), "video-v1");
    EXPECT_EQ(view->shown(), Shown::waiting);
    EXPECT_EQ(message(*view), "视频将在页面显示时加载");
    EXPECT_EQ(playerCount(), 0);

    // A source of only spaces is trimmed to nothing, which asks for a video even in presentation
    // mode.
    auto blank = render(video({{"source", "  "}}), presentation());
    EXPECT_EQ(message(*blank), "请选择视频");
    EXPECT_EQ(playerCount(), 0);
}

TEST_F(VideoViewTest, OpensTheResolvedFileWithItsSettingsAndShowsThePicture)
{
    auto view = render(video({{"source", " clips/a.mp4 "}, {"volume", 0.35}, {"loop", true}}), presentation());
    ASSERT_EQ(playerCount(), 1);
    EXPECT_EQ(options[0].video, MediaVideoOutput::render);
    // Order seen by the player: repeat from loop, volume 0.35 as 35, then open of the trimmed path
    // resolved under the fixture root, playing.
    EXPECT_EQ(player(0)->calls, (QStringList{"repeat on", "volume 35", "open /root/clips/a.mp4 play"}));
    EXPECT_EQ(view->shown(), Shown::loading);

    player(0)->reportLoaded(true);
    // The view stays in loading until the player reports the file loaded, then shows the surface
    // without controls.
    EXPECT_EQ(view->shown(), Shown::playing);
    ASSERT_NE(view->surface(), nullptr);
    EXPECT_FALSE(view->surface()->showsControls());

    // The display stays awake exactly while the video plays.
    EXPECT_EQ(holds, 0);
    player(0)->reportPlaying(true);
    // A display hold is taken only while the player reports playing and dropped when it stops.
    EXPECT_EQ(holds, 1);
    player(0)->reportPlaying(false);
    EXPECT_EQ(holds, 0);

    auto paused = render(video({{"id", "v2"}, {"source", "http://cam/live"}, {"autoPlay", false}}), presentation());
    // With autoPlay off the file is opened paused.
    EXPECT_EQ(player(1)->calls.last(), "open http://cam/live paused");
}

TEST_F(VideoViewTest, ANewSourceWhileOpeningLeavesOnePlayer)
{
    auto view = render(video({{"source", "a.mp4"}}), presentation());
    // Changing the source before the first player finished loading replaces it; player(0) returns
    // null once that player is destroyed.
    view->updateComponent(video({{"source", "b.mp4"}}), presentation());
    ASSERT_EQ(playerCount(), 2);
    EXPECT_EQ(livePlayers(), 1);
    EXPECT_EQ(player(0), nullptr);
    player(1)->reportLoaded(true);
    EXPECT_EQ(view->player(), player(1));
}

TEST_F(VideoViewTest, VolumeReopensWhileControlsOnlyChangeTheSurface)
{
    auto view = render(video({{"source", "a.mp4"}}), presentation());
    player(0)->reportLoaded(true);

    // Turning on controls keeps the same player and only changes the surface.
    view->updateComponent(video({{"source", "a.mp4"}, {"showControls", true}}), presentation());
    EXPECT_EQ(playerCount(), 1);
    ASSERT_NE(view->surface(), nullptr);
    EXPECT_TRUE(view->surface()->showsControls());

    // A volume change opens a new player with the new volume and destroys the old one.
    view->updateComponent(video({{"source", "a.mp4"}, {"showControls", true}, {"volume", 0.5}}), presentation());
    ASSERT_EQ(playerCount(), 2);
    EXPECT_EQ(livePlayers(), 1);
    EXPECT_TRUE(player(1)->calls.contains("volume 50"));
}

TEST_F(VideoViewTest, LetsGoWhenThePageOrTheRouteIsNotCurrentAndTriesAgainOnReturn)
{
    RoutePresence route;
    context.route = &route;
    auto view = render(video({{"source", "a.mp4"}}), presentation());
    player(0)->reportLoaded(true);

    // Rendering for a page that is not current releases the player and shows the waiting text;
    // rendering for the current page again opens a new one.
    view->updateComponent(video({{"source", "a.mp4"}}), presentation(false));
    EXPECT_EQ(livePlayers(), 0);
    EXPECT_EQ(message(*view), "视频将在页面显示时加载");
    view->updateComponent(video({{"source", "a.mp4"}}), presentation(true));
    EXPECT_EQ(playerCount(), 2);

    // The route leaving current releases the player; its return opens a third one.
    route.setCurrent(false); // "/settings" pushed over the page
    EXPECT_EQ(livePlayers(), 0);
    EXPECT_EQ(view->shown(), Shown::waiting);
    route.setCurrent(true);
    EXPECT_EQ(playerCount(), 3);
    EXPECT_EQ(livePlayers(), 1);
}

TEST_F(VideoViewTest, AFailureShowsItsMessageLogsAndCallsBackOnce)
{
    int failures = 0;
    // Built directly with its parameters and a failure callback, which the count records.
    VideoComponentView view(context, {video({{"source", "bad.mp4"}}), true, true}, [&] { ++failures; });
    // A failed open shows the failure text, calls back once, releases the player and prints the
    // source and the error text to the log.
    player(0)->reportError("cannot open");
    EXPECT_EQ(view.shown(), Shown::failed);
    EXPECT_EQ(message(view), "视频加载失败");
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(livePlayers(), 0);
    EXPECT_TRUE(prints.lines.contains("==== 视频组件打开失败: bad.mp4 ===="));
    EXPECT_TRUE(prints.lines.contains("cannot open"));

    // The error stays for rebuilds with the same settings.
    view.setParameters({video({{"source", "bad.mp4"}}), true, true});
    EXPECT_EQ(playerCount(), 1);
    EXPECT_EQ(failures, 1);
}

TEST_F(VideoViewTest, AFilterGraphNeverReachesThePlayer)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("x");
    auto view = render(video({{"source", ("av://lavfi:testsrc,metadata=mode=print:file=" + target).toStdString()}}),
                       presentation());
    EXPECT_EQ(message(*view), "视频加载失败");
    for (const auto &made : created)
        EXPECT_FALSE(made && made->calls.join(' ').contains("open"));
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(VideoViewTest, LiveStreamsAndHdmiInputsPlayAsLoopingVideos)
{
    Json stream = {{"id", "s1"}, {"pageId", "p1"}, {"type", "liveStream"}, {"source", "rtsp://cam/1"},
                   {"showControls", true}, {"volume", 0.5}};
    ComponentViewPtr built =
        DataComponentRenderers::liveStream(context, LiveStreamComponent::fromJson(stream), ComponentRenderContext::editor());
    auto *view = qobject_cast<VideoComponentView *>(built.get());
    ASSERT_NE(view, nullptr);
    // In the editor it opens, paused, and shows no controls.
    EXPECT_EQ(player(0)->calls, (QStringList{"repeat on", "volume 50", "open rtsp://cam/1 paused"}));
    player(0)->reportLoaded(true);
    ASSERT_NE(view->surface(), nullptr);
    EXPECT_FALSE(view->surface()->showsControls());

    Json hdmi = {{"id", "h1"}, {"pageId", "p1"}, {"type", "hdmi"}, {"configuration", {{"source", 7}}}};
    // An HDMI component whose source is a number, not text, only gets a placeholder asking for a
    // video source.
    ComponentViewPtr none =
        AdvancedComponentRenderers::externalVideo(context, ComponentFactory::fromJson(hdmi), presentation());
    auto *placeholder = qobject_cast<ComponentPlaceholder *>(none.get());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->message(), "HDMI 组件\n请在属性中配置视频源");

    hdmi["configuration"] = {{"source", " av://v4l2:/dev/video0 "}};
    ComponentViewPtr input =
        AdvancedComponentRenderers::externalVideo(context, ComponentFactory::fromJson(hdmi), presentation());
    ASSERT_NE(qobject_cast<VideoComponentView *>(input.get()), nullptr);
    // A text source is trimmed and played looping at full volume (100) in presentation mode.
    EXPECT_EQ(player(1)->calls, (QStringList{"repeat on", "volume 100", "open av://v4l2:/dev/video0 play"}));
}

} // namespace
} // namespace orv
