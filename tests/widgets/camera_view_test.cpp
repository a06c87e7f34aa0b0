/*
 * Tests the camera view that the external-video renderer builds for camera components, using a
 * fake camera query whose device list, blocking and run count the tests control, and fake media
 * players that record their calls. With no configured source, the view opens a generic device
 * source at once. When detection delivers the device list, it switches to the first listed device
 * unless that is already playing, then moves one candidate forward per playback error and stops at
 * the last one. A configured source is trimmed and tried alone, without detection. The device
 * service caches lists for kCacheMs of the fixture clock.
 */
#include "media_view_fixture.h"

#include "core/camera/camera_device_service.h"
#include "models/component_factory.h"
#include "models/components/video_component.h"
#include "support/fake_camera_query.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/renderers/advanced_component_renderers.h"
#include "widgets/component_system/views/media/camera_view.h"
#include "widgets/component_system/views/media/video_component_view.h"

#include <QTest>

namespace orv {
namespace {

using Shown = VideoComponentView::Shown;

const QString kGeneric = QStringLiteral("av://v4l2:/dev/video0");
const QString kSwitch = QStringLiteral("==== 摄像头切换设备源: %1 ====");
const QString kAllFailed = QStringLiteral("==== 摄像头所有候选源均打开失败 ====");

// Non-default common fields, so the tests can see which ones the inner video copies (id, page,
// name, z order, size) and which it resets (opacity).
ComponentPtr camera(const Json &configuration = Json::object())
{
    return ComponentFactory::fromJson({{"id", "cam"}, {"pageId", "p1"}, {"type", "camera"}, {"name", "大厅"},
                                       {"x", 10.0}, {"y", 20.0}, {"width", 320.0}, {"height", 180.0},
                                       {"zIndex", 3}, {"opacity", 0.5}, {"configuration", configuration}});
}

class CameraViewTest : public test::MediaViewTest
{
protected:
    // The view reaches the device service, and through it the fake query, by way of the render
    // context.
    CameraViewTest() { context.cameraDevices = &devices; }
    // Lets a query still held by hang finish before the fixture and its service are torn down.
    ~CameraViewTest() override { control->release.release(100); }

    std::unique_ptr<CameraView> render(const ComponentPtr &component,
                                       const ComponentRenderContext &render = presentation())
    {
        // externalVideo must yield a CameraView for a camera component; ownership moves from the
        // returned pointer into the unique_ptr.
        ComponentViewPtr built = AdvancedComponentRenderers::externalVideo(context, component, render);
        auto *view = qobject_cast<CameraView *>(built.get());
        EXPECT_NE(view, nullptr);
        built.release();
        return std::unique_ptr<CameraView>(view);
    }

    // Waits until the device list reached the view (its candidates are set).
    static bool listed(const CameraView &view)
    {
        // Candidates stay empty until detection delivers, so a non-empty list means the list
        // reached the view; gives up after 5000 ms.
        return QTest::qWaitFor([&] { return !view.state().candidates.isEmpty(); }, 5000);
    }

    // Entry 2 of calls is the open command, recorded after the repeat and volume calls; a player
    // that is gone yields an empty string.
    QString opened(int index) const { return player(index) ? player(index)->calls.value(2) : QString(); }

    QStringList cameraLines() const
    {
        QStringList lines;
        for (const QString &line : prints.lines) {
            // Keeps only the camera's own log lines, so other output can't disturb the comparisons
            // with kSwitch and kAllFailed.
            if (line.startsWith(QStringLiteral("==== 摄像头")))
                lines << line;
        }
        return lines;
    }

    // control is declared before devices because members are initialized in declaration order, and
    // devices' fake query is built from control.
    std::shared_ptr<test::FakeCameraQuery::Control> control = std::make_shared<test::FakeCameraQuery::Control>();
    CameraDeviceService devices{std::make_unique<test::FakeCameraQuery>(control), clock};
};

TEST_F(CameraViewTest, UnconfiguredStartsOnTheGenericSourceAtOnceAndKeepsItWhenItIsTheFirstDevice)
{
    control->sources = {kGeneric, "av://v4l2:/dev/video2"};
    // A source of only spaces counts as unconfigured.
    auto view = render(camera({{"source", "   "}}));
    EXPECT_EQ(view->objectName(), "camera-cam");
    EXPECT_TRUE(view->configuredSource().isEmpty());
    EXPECT_EQ(view->state().source, kGeneric);
    ASSERT_EQ(playerCount(), 1);
    EXPECT_EQ(player(0)->calls, (QStringList{"repeat on", "volume 100", "open " + kGeneric + " play"}));

    // The inner video: the camera's common fields, a plain look, looping without controls.
    const VideoViewParameters &parameters = view->video()->parameters();
    EXPECT_TRUE(parameters.interactive);
    EXPECT_TRUE(parameters.active);
    EXPECT_EQ(parameters.video->id, "cam");
    EXPECT_EQ(parameters.video->pageId, "p1");
    EXPECT_EQ(parameters.video->name, "大厅");
    EXPECT_EQ(parameters.video->zIndex, 3);
    EXPECT_EQ(parameters.video->geometry.width, 320);
    // The inner video resets opacity to 1 even though the camera's is 0.5.
    EXPECT_EQ(parameters.video->opacity, 1);
    EXPECT_FALSE(parameters.video->showControls);
    EXPECT_EQ(parameters.video->sourceType, MediaSourceType::local);

    // The first listed device equals the generic source, so the list arrives without a second
    // player being opened.
    ASSERT_TRUE(listed(*view));
    EXPECT_EQ(view->state().candidates, control->sources);
    EXPECT_EQ(playerCount(), 1);
    EXPECT_NE(player(0), nullptr);
}

TEST_F(CameraViewTest, FallsBackOneDevicePerFailureAndNeverStartsOver)
{
    control->sources = {"av://v4l2:/dev/video2", "av://v4l2:/dev/video4", "av://v4l2:/dev/video6"};
    auto view = render(camera());
    ASSERT_TRUE(listed(*view));
    // The first device replaces the generic source without waiting for it to fail.
    ASSERT_EQ(playerCount(), 2);
    EXPECT_EQ(player(0), nullptr);
    EXPECT_EQ(opened(1), "open av://v4l2:/dev/video2 play");

    // Each error opens the next candidate in a new player and logs a switch line: player 1 fails
    // to index 1, player 2 to index 2. At the last candidate, player 3's error only logs
    // all-failed and shows the failure, with no new player and no restart from the first device.
    player(1)->reportError("no such device");
    player(2)->reportError("busy");
    EXPECT_EQ(view->state().index, 2);
    EXPECT_EQ(opened(3), "open av://v4l2:/dev/video6 play");
    player(3)->reportError("gone");
    EXPECT_EQ(view->state().index, 2);
    EXPECT_EQ(playerCount(), 4);
    EXPECT_EQ(view->video()->shown(), Shown::failed);
    EXPECT_EQ(cameraLines(), (QStringList{kSwitch.arg("av://v4l2:/dev/video4"), kSwitch.arg("av://v4l2:/dev/video6"),
                                          kAllFailed}));

    // Leaving the page and coming back opens the last candidate again; it fails again.
    EXPECT_TRUE(view->updateComponent(camera(), presentation(false)));
    EXPECT_EQ(view->video()->shown(), Shown::waiting);
    EXPECT_TRUE(view->updateComponent(camera(), presentation(true)));
    ASSERT_EQ(playerCount(), 5);
    EXPECT_EQ(opened(4), "open av://v4l2:/dev/video6 play");
    player(4)->reportError("gone");
    EXPECT_EQ(cameraLines().count(kAllFailed), 2);
    EXPECT_EQ(view->state().index, 2);
}

TEST_F(CameraViewTest, AFailureBeforeTheListOrWhileInactiveMovesNothing)
{
    // hang keeps the device query pending, so errors can arrive before any list does.
    control->hang = true;
    control->sources = {"av://v4l2:/dev/video2", "av://v4l2:/dev/video4"};
    auto view = render(camera());
    // The generic source fails before any device is known: nothing to move to.
    player(0)->reportError("no device");
    EXPECT_EQ(cameraLines(), QStringList{kAllFailed});
    EXPECT_EQ(view->state().source, kGeneric);

    control->release.release();
    ASSERT_TRUE(listed(*view));
    EXPECT_EQ(view->state().index, 0);
    EXPECT_EQ(opened(1), "open av://v4l2:/dev/video2 play");

    // The page is left during the open: its player goes and cannot step the candidates.
    QPointer<test::FakeMediaPlayer> leaving = player(1);
    EXPECT_TRUE(view->updateComponent(camera(), presentation(false)));
    EXPECT_TRUE(leaving.isNull());
    EXPECT_EQ(view->state().index, 0);
    EXPECT_TRUE(view->updateComponent(camera(), presentation(true)));
    EXPECT_EQ(opened(2), "open av://v4l2:/dev/video2 play");
    EXPECT_EQ(view->state().index, 0);
}

TEST_F(CameraViewTest, AConfiguredSourceIsTriedOnceWithoutDetection)
{
    // The surrounding spaces are trimmed, and the configured value becomes the only candidate.
    auto view = render(camera({{"source", " av://v4l2:/dev/video3 "}}), ComponentRenderContext::editor());
    // The editor plays the camera too.
    ASSERT_EQ(playerCount(), 1);
    EXPECT_EQ(opened(0), "open av://v4l2:/dev/video3 play");
    EXPECT_EQ(view->state().candidates, QStringList{"av://v4l2:/dev/video3"});
    player(0)->reportError("no device");
    EXPECT_EQ(cameraLines(), QStringList{kAllFailed});
    EXPECT_EQ(view->video()->shown(), Shown::failed);
    // Leaves time for a detection run to be counted, had one been started.
    QTest::qWait(20);
    EXPECT_EQ(control->runs, 0);
    EXPECT_EQ(playerCount(), 1);

    // A filter graph is refused by the video view before any player opens it.
    auto graph = render(camera({{"source", "av://lavfi:testsrc"}}));
    EXPECT_EQ(graph->video()->shown(), Shown::failed);
    EXPECT_EQ(cameraLines().count(kAllFailed), 2);
    // The failure placeholder carries the video view's load-failed message.
    EXPECT_EQ(qobject_cast<ComponentPlaceholder *>(graph->video()->display())->message(), "视频加载失败");
}

TEST_F(CameraViewTest, ChangingTheConfiguredSourceStartsOverAndDropsAnEarlierStartsList)
{
    control->sources = {"av://v4l2:/dev/video2", "av://v4l2:/dev/video4"};
    auto view = render(camera());
    ASSERT_TRUE(listed(*view));
    // The first unconfigured view started exactly one detection run.
    EXPECT_EQ(control->runs, 1);

    // Empty -> a value: only that value; -> empty again: a new detection, from the cache.
    EXPECT_TRUE(view->updateComponent(camera({{"source", "clips/door.mp4"}}), presentation()));
    EXPECT_EQ(view->state().candidates, QStringList{"clips/door.mp4"});
    // A relative configured path reaches the player resolved to an absolute path.
    EXPECT_EQ(opened(playerCount() - 1), "open /root/clips/door.mp4 play");
    EXPECT_TRUE(view->updateComponent(camera(), presentation()));
    EXPECT_EQ(view->state().source, kGeneric);
    EXPECT_TRUE(view->state().candidates.isEmpty());
    ASSERT_TRUE(listed(*view));
    EXPECT_EQ(view->state().source, "av://v4l2:/dev/video2");
    // The second detection was answered from the cache, so runs is still 1.
    EXPECT_EQ(control->runs, 1);

    // A list that arrives after the source was configured meanwhile is dropped.
    clock.advance(CameraDeviceService::kCacheMs);
    control->hang = true;
    auto late = render(camera());
    ASSERT_TRUE(QTest::qWaitFor([&] { return control->runs == 2; }, 5000));
    EXPECT_TRUE(late->updateComponent(camera({{"source", "av://v4l2:/dev/video9"}}), presentation()));
    control->release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !devices.isQuerying(); }, 5000));
    // Runs pending events, so the finished list has had its chance to reach the view before the
    // check that it was ignored.
    QCoreApplication::processEvents();
    EXPECT_EQ(late->state().candidates, QStringList{"av://v4l2:/dev/video9"});
    EXPECT_EQ(late->state().source, "av://v4l2:/dev/video9");

    // A view removed before its list arrives is left alone.
    clock.advance(CameraDeviceService::kCacheMs);
    control->hang = false;
    // The view is destroyed right after creation; the run must still complete without touching it.
    render(camera()).reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return control->runs == 3 && !devices.isQuerying(); }, 5000));
}

// A trailing space does not change the trimmed source, so the update keeps the same player and
// only passes the new size to the inner video. An update for another id or another type is refused
// with false.
TEST_F(CameraViewTest, AnUpdateWithTheSameSourceKeepsThePlayerAndFollowsTheGeometry)
{
    auto view = render(camera({{"source", "av://v4l2:/dev/video3"}}));
    QPointer<test::FakeMediaPlayer> first = player(0);
    ComponentPtr moved = ComponentFactory::fromJson({{"id", "cam"}, {"pageId", "p1"}, {"type", "camera"},
                                                     {"width", 640.0}, {"height", 360.0},
                                                     {"configuration", {{"source", "av://v4l2:/dev/video3 "}}}});
    EXPECT_TRUE(view->updateComponent(moved, presentation()));
    EXPECT_EQ(playerCount(), 1);
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(view->video()->parameters().video->geometry.width, 640);
    EXPECT_FALSE(view->updateComponent(ComponentFactory::fromJson({{"id", "other"}, {"type", "camera"}}), presentation()));
    EXPECT_FALSE(view->updateComponent(ComponentFactory::fromJson({{"id", "cam"}, {"type", "hdmi"}}), presentation()));
}

} // namespace
} // namespace orv
