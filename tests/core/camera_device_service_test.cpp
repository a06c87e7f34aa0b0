/*
 * Tests camera source listing at three levels: parsing PowerShell output into dshow sources,
 * finding V4L2 capture nodes through an injected probe, and CameraDeviceService's shared, cached,
 * time-limited query. The service tests keep the Control shared with the FakeCameraQuery that the
 * service owns, so they can change its sources, make it fail or hang, count its runs and release a
 * hanging run. Time moves only through FakeClock, and answers arrive asynchronously, so each check
 * waits on the Qt event loop.
 */
#include "core/camera/camera_device_service.h"
#include "core/camera/power_shell_camera_query.h"
#include "core/camera/v4l2_camera_query.h"
#include "support/fake_camera_query.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>


namespace orv {
namespace {

TEST(PowerShellCameraListing, EachDeviceGivesItsNameSourceThenItsDevicePathSource)
{
    // Expected second source for the first case: the instance id is lowercased, its backslashes
    // become #, and it is wrapped in the same @device_pnp_ prefix and GUID suffix; the fourth case
    // shows X\Y becoming x#y the same way.
    const QString pathSource = QStringLiteral(
        "av://dshow:video=@device_pnp_\\\\?\\usb#vid_0c45&pid_6366&mi_00#6&2a5b1c&0&0000"
        "#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global");
    // Each case is a name, the raw output and the expected sources: every non-blank trimmed line
    // gives a name source, and a non-empty id after the first TAB adds a device path source; an
    // empty name falls back to the id, and text after a second TAB is dropped.
    const std::tuple<const char *, QString, QStringList> cases[] = {
        {"name and instance id", "USB Camera\tUSB\\VID_0C45&PID_6366&MI_00\\6&2A5B1C&0&0000",
         {"av://dshow:video=USB Camera", pathSource}},
        {"no TAB", "  Integrated Webcam 摄像头 ", {"av://dshow:video=Integrated Webcam 摄像头"}},
        {"TAB and id alone: the id is the name", "\tUSB\\VID_1", {"av://dshow:video=USB\\VID_1"}},
        {"CRLF, blank lines, further fields",
         "\r\n A\tX\\Y \r\n\r\n   \r\nB\t\tignored\r\nA\n",
         {"av://dshow:video=A",
          "av://dshow:video=@device_pnp_\\\\?\\x#y#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global",
          "av://dshow:video=B", "av://dshow:video=A"}},
        {"nothing", " \r\n\t ", {}},
    };
    for (const auto &[name, output, expected] : cases)
        EXPECT_EQ(PowerShellCameraQuery::parseListing(output), expected) << name;
}

TEST(PowerShellCameraListing, AProgramThatCannotRunListsNothing)
{
    EXPECT_EQ(PowerShellCameraQuery(QStringLiteral("/nonexistent/powershell.exe")).run(), QStringList());
#if !defined(Q_OS_WIN)
    // Off Windows there is no system PowerShell, and nothing is looked up on the path.
    EXPECT_TRUE(PowerShellCameraQuery::systemPowerShell().isEmpty());
    EXPECT_EQ(PowerShellCameraQuery().run(), QStringList());
#endif
    EXPECT_FALSE(PowerShellCameraQuery::script().contains('"'));
}

TEST(V4l2CameraListing, CaptureNodesByNumberSkippingMetadataAndOtherNames)
{
    QTemporaryDir root;
    for (const char *entry : {"video10", "video1", "video2", "videoX", "video1a", "video0", "media0", "v4l-subdev0"})
        ASSERT_TRUE(QDir(root.path()).mkdir(entry));
    QStringList probed;
    // The probe receives /dev/videoN paths rather than paths under root, so the directory only
    // decides which names exist; false drops a node, nullopt keeps it.
    V4l2CameraQuery query(root.path(), [&](const QString &device) -> std::optional<bool> {
        probed << device;
        if (device == "/dev/video1")
            return false; // a metadata node
        if (device == "/dev/video10")
            return std::nullopt; // busy: kept
        return true;
    });
    // Only videoN with an all-digit N is listed, in numeric order, so video10 follows video2;
    // videoX, video1a, media0 and v4l-subdev0 are never probed.
    EXPECT_EQ(query.run(),
              (QStringList{"av://v4l2:/dev/video0", "av://v4l2:/dev/video2", "av://v4l2:/dev/video10"}));
    EXPECT_EQ(probed, (QStringList{"/dev/video0", "/dev/video1", "/dev/video2", "/dev/video10"}));

    EXPECT_EQ(V4l2CameraQuery(root.filePath("missing")).run(), QStringList());
    // A node that cannot be opened cannot be asked.
    EXPECT_EQ(V4l2CameraQuery::probeCapture(root.filePath("no-such-node")), std::nullopt);
}

using test::FakeCameraQuery;

class CameraDeviceServiceTest : public ::testing::Test
{
protected:
    // Releases the fake 100 times so a query still hanging when a test ends can return.
    ~CameraDeviceServiceTest() override
    {
        control->release.release(100);
    }

    // Asks for the list and waits for the answer (the fake clock stands still meanwhile).
    std::optional<QStringList> ask()
    {
        std::optional<QStringList> answer;
        service.listSources(&receiver, [&](const QStringList &sources) { answer = sources; });
        QTest::qWaitFor([&] { return answer.has_value(); }, 5000);
        return answer;
    }

    // Shared with the fake so the test can steer it after the service has taken ownership of the
    // query.
    std::shared_ptr<FakeCameraQuery::Control> control = std::make_shared<FakeCameraQuery::Control>();
    FakeClock clock;
    QObject receiver;
    // Declared last, so it is built after the clock and control it uses and destroyed before them.
    CameraDeviceService service{std::make_unique<FakeCameraQuery>(control), clock};
};

TEST_F(CameraDeviceServiceTest, AListingIsKeptForFifteenSecondsOnTheMonotonicClock)
{
    EXPECT_EQ(ask(), QStringList{"av://v4l2:/dev/video0"});
    control->sources = {"av://v4l2:/dev/video2"};
    // One millisecond short of fifteen seconds, the cached list is still served without a new run.
    clock.advance(14999);
    EXPECT_EQ(ask(), QStringList{"av://v4l2:/dev/video0"});
    EXPECT_EQ(control->runs, 1);
    // The wall clock does not age the list.
    clock.setNow(clock.now().addDays(1));
    EXPECT_EQ(ask(), QStringList{"av://v4l2:/dev/video0"});
    EXPECT_EQ(control->runs, 1);

    clock.advance(1);
    EXPECT_EQ(ask(), QStringList{"av://v4l2:/dev/video2"});
    EXPECT_EQ(control->runs, 2);
}

TEST_F(CameraDeviceServiceTest, CallersDuringAQueryShareItAndGoneReceiversAreSkipped)
{
    control->hang = true;
    QList<QStringList> answers;
    for (int i = 0; i < 3; ++i)
        service.listSources(&receiver, [&](const QStringList &sources) { answers << sources; });
    int goneCalls = 0;
    {
        // This receiver is destroyed while the query still hangs, so its callback must never run.
        QObject gone;
        service.listSources(&gone, [&](const QStringList &) { ++goneCalls; });
    }
    EXPECT_TRUE(service.isQuerying());
    control->release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 3; }, 5000));
    EXPECT_EQ(control->runs, 1);
    for (const QStringList &answer : answers)
        EXPECT_EQ(answer, QStringList{"av://v4l2:/dev/video0"});
    EXPECT_EQ(goneCalls, 0);
    EXPECT_FALSE(service.isQuerying());

    // A cached answer also reaches only receivers that are still there.
    {
        QObject gone;
        service.listSources(&gone, [&](const QStringList &) { ++goneCalls; });
    }
    EXPECT_EQ(ask(), QStringList{"av://v4l2:/dev/video0"});
    EXPECT_EQ(goneCalls, 0);
}

TEST_F(CameraDeviceServiceTest, AFailingQueryListsNothingAndIsKeptLikeAnyOther)
{
    control->fail = true;
    EXPECT_EQ(ask(), QStringList());
    control->fail = false;
    clock.advance(14999);
    EXPECT_EQ(ask(), QStringList());
    EXPECT_EQ(control->runs, 1);
    clock.advance(1);
    EXPECT_EQ(ask(), QStringList{"av://v4l2:/dev/video0"});
}

TEST_F(CameraDeviceServiceTest, AHangingQueryListsNothingAfterTenSecondsAndIsNotRepeatedForFifteen)
{
    control->hang = true;
    std::optional<QStringList> answer;
    service.listSources(&receiver, [&](const QStringList &sources) { answer = sources; });
    // Waits until the fake has started running before the clock is moved.
    ASSERT_TRUE(QTest::qWaitFor([&] { return control->runs == 1; }, 5000));
    clock.advance(9999);
    // Lets any queued answer be delivered before checking that none came at 9999 ms.
    QCoreApplication::processEvents();
    EXPECT_FALSE(answer.has_value());
    clock.advance(1);
    EXPECT_EQ(answer, QStringList());
    EXPECT_FALSE(service.isQuerying());

    // Its late result changes nothing.
    control->hang = false;
    control->release.release();
    // The cache counts from the timeout at 10000 ms: 14999 ms later it still gives the empty list,
    // and one more millisecond starts a second run.
    clock.advance(14999);
    EXPECT_EQ(ask(), QStringList());
    EXPECT_EQ(control->runs, 1);
    clock.advance(1);
    EXPECT_EQ(ask(), QStringList{"av://v4l2:/dev/video0"});
    EXPECT_EQ(control->runs, 2);
}

} // namespace
} // namespace orv
