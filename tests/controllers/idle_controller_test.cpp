/*
 * Checks how IdleController, driven by a fake clock, either sends an idle kiosk back to the home
 * page or raises a screensaver flag. The controller reads its on/off switch, timeout and target
 * from the current program's settings through the project controller. It asks a route-name
 * callback whether a presentation route is showing, and it acts on the presentation controller
 * returned by a getter. Tests start it with onStart, simulate visitors with navigateToPage and
 * notifyActivity, and step the clock one second at a time to find when the idle action fires.
 * onClose, or turning the setting off, must leave no active timers.
 */
#include "controllers/idle_controller.h"

#include "controllers/presentation_controller.h"
#include "controllers/project_controller.h"
#include "support/fake_clock.h"
#include "support/program_builders.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

// An idle controller over a program with pages a (home) and b, the real presentation
// controller and a fake clock; the presentation route is shown unless a test changes it.
class IdleControllerTest : public ::testing::Test
{
protected:
    IdleControllerTest()
    {
        // The callback reads the fixture's route member at each check, so a test can change routes
        // between clock steps.
        idle.setRouteNameSource([this] { return route; });
        // Every screensaverVisibleChanged value is appended to flags in order, so tests can see
        // raises and drops, not just the final state.
        QObject::connect(&idle, &IdleController::screensaverVisibleChanged,
                         [this](bool visible) { flags.append(visible); });
    }

    // Replacing the program is also how tests change settings mid-test; the controller follows the
    // new settings without another onStart.
    void load(const AppSettings &settings)
    {
        auto program = test::makeProgram(QStringLiteral("prog"), {"a", "b"});
        program->programSettings = std::make_shared<const AppSettings>(settings);
        projects.setProject(program);
    }
    static AppSettings idleReturn(IdleReturnTarget target, int minutes = 1, bool enabled = true)
    {
        AppSettings settings;
        settings.idleReturnEnabled = enabled;
        settings.idleReturnTimeoutMinutes = minutes;
        settings.idleReturnTarget = target;
        return settings;
    }
    // Shows page b, as a visitor's button would.
    void leaveHome() { ASSERT_TRUE(presentation.navigateToPage("b")); }
    // Seconds (on the fake clock) from now until the home page is shown again.
    qint64 secondsUntilHome(qint64 limitSeconds = 1000)
    {
        // Advances one second per iteration, so the answer is the first whole second at which
        // index 0, the home page, is shown. A result of -1 means home never came back within the
        // limit.
        for (qint64 s = 1; s <= limitSeconds; ++s) {
            clock.advance(1000);
            if (presentation.currentIndex() == 0)
                return s;
        }
        return -1;
    }

    FakeClock clock;
    ProjectController projects;
    PresentationController presentation{projects, clock};
    IdleController idle{&projects, [this] { return &presentation; }, clock};
    QString route = QStringLiteral("/presentation");
    QList<bool> flags;
};

TEST_F(IdleControllerTest, ReturnsHomeAtTheFirstTickAfterTheTimeoutAndNotAgainBeforeAnother)
{
    load(idleReturn(IdleReturnTarget::home));
    idle.onStart();
    leaveHome();
    // With a one-minute timeout, home returns at the tick at 60 s after onStart.
    EXPECT_EQ(secondsUntilHome(), 60);

    leaveHome(); // at 60 s, without a touch
    EXPECT_EQ(secondsUntilHome(), 60) << "the idle action restarts the count";
}

TEST_F(IdleControllerTest, ATouchRestartsTheCount)
{
    load(idleReturn(IdleReturnTarget::home));
    idle.onStart();
    leaveHome();
    // Touches at 0 s and 59 s: at 60 s page b is still shown, and home comes 59 s later, 60 s
    // after the second touch.
    clock.advance(59000);
    idle.notifyActivity();
    clock.advance(1000);
    EXPECT_EQ(presentation.currentIndex(), 1) << "60 s after the first touch, 1 s after the second";
    EXPECT_EQ(secondsUntilHome(), 59);
}

TEST_F(IdleControllerTest, ATouchReArmsThePageRotation)
{
    // The five-minute idle return stays out of the way. Rotation every 10 s is armed at 0 s, and
    // the touch at 9 s re-arms it, so page b appears at 9 + 10 = 19 s, not at 10 s.
    AppSettings settings = idleReturn(IdleReturnTarget::home, 5);
    settings.autoRotateEnabled = true;
    settings.autoRotateIntervalSeconds = 10;
    load(settings);
    idle.onStart();
    presentation.resetAutoRotate();
    clock.advance(9000);
    idle.notifyActivity();
    clock.advance(9999);
    EXPECT_EQ(presentation.currentIndex(), 0);
    clock.advance(1);
    EXPECT_EQ(presentation.currentIndex(), 1);
}

TEST_F(IdleControllerTest, TimeoutFollowsTheProgramSettings)
{
    load(idleReturn(IdleReturnTarget::home, 3));
    idle.onStart();
    leaveHome();
    // Three minutes give 3 × 60 = 180 s.
    EXPECT_EQ(secondsUntilHome(), 180);

    // A stored timeout of no minutes counts as one minute, not as "return every second".
    load(idleReturn(IdleReturnTarget::home, 0));
    leaveHome();
    // The changed timeout takes effect without restarting the controller, and the count restarts
    // at the return to home at 180 s.
    EXPECT_EQ(secondsUntilHome(), 60);
}

TEST_F(IdleControllerTest, ScreensaverTargetRaisesTheFlagOnceUntilATouch)
{
    load(idleReturn(IdleReturnTarget::screensaver));
    idle.onStart();
    leaveHome();
    // One millisecond before 60 s nothing happens; at exactly 60 000 ms the flag goes up.
    clock.advance(59999);
    EXPECT_FALSE(idle.screensaverVisible());
    clock.advance(1);
    EXPECT_TRUE(idle.screensaverVisible());
    EXPECT_EQ(presentation.currentIndex(), 1) << "the screensaver target leaves the page alone";

    // Ten more minutes without a touch add no second true to flags.
    clock.advance(600000);
    EXPECT_EQ(flags, QList<bool>{true}) << "no further idle action while it is shown";

    // A touch lowers the flag, appending false, and restarts the count, so the next raise comes 60
    // s later.
    idle.notifyActivity();
    EXPECT_FALSE(idle.screensaverVisible());
    clock.advance(59000);
    EXPECT_FALSE(idle.screensaverVisible());
    clock.advance(1000);
    EXPECT_TRUE(idle.screensaverVisible()) << "the count restarted at the touch";
    EXPECT_EQ(flags, (QList<bool>{true, false, true}));
}

TEST_F(IdleControllerTest, OnlyPresentationRoutesIdleOut)
{
    load(idleReturn(IdleReturnTarget::home));
    idle.onStart();
    leaveHome();
    // Editor, settings and an empty route name all count as outside presentation: an hour passes
    // on each without any idle action.
    for (const QString &other : {QStringLiteral("/editor"), QStringLiteral("/settings"), QString()}) {
        route = other;
        clock.advance(3600 * 1000);
        EXPECT_EQ(presentation.currentIndex(), 1) << other.toStdString();
        EXPECT_FALSE(idle.screensaverVisible());
    }
    // Back in presentation the idle time counts from the last touch: the next tick acts.
    route = QStringLiteral("/presentation/anything");
    clock.advance(1000);
    EXPECT_EQ(presentation.currentIndex(), 0);
}

TEST_F(IdleControllerTest, SwitchingIdleReturnFollowsEveryProgramChange)
{
    load(idleReturn(IdleReturnTarget::home, 1, false));
    idle.onStart();
    // With idle return switched off, no check runs and no timer is armed at all.
    EXPECT_FALSE(idle.isChecking());
    EXPECT_EQ(clock.activeTimerCount(), 0);

    leaveHome();
    clock.advance(30000);
    // Switching on at 30 s is done by replacing the program with new settings.
    load(idleReturn(IdleReturnTarget::home));
    EXPECT_TRUE(idle.isChecking());
    // Counted from the last activity (the start), not from the moment it was switched on.
    EXPECT_EQ(secondsUntilHome(), 30);

    // Switching off again stops the check and its timer.
    load(idleReturn(IdleReturnTarget::home, 1, false));
    EXPECT_FALSE(idle.isChecking());
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(IdleControllerTest, CloseStopsTheCheck)
{
    load(idleReturn(IdleReturnTarget::home));
    idle.onStart();
    idle.onClose();
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST(IdleControllerAlone, WithoutProgramOrPresentationNothingHappens)
{
    FakeClock clock;
    // No project controller and an empty presentation getter: the controller must cope with both.
    IdleController idle{nullptr, {}, clock};
    idle.setRouteNameSource([] { return QStringLiteral("/presentation"); });
    idle.onStart();
    EXPECT_FALSE(idle.isChecking()) << "the built-in defaults have idle return off";
    idle.notifyActivity(); // no presentation controller to re-arm
    // The clock is still at 0, so the last activity reads 0.
    EXPECT_EQ(idle.lastActivityMs(), 0);
}

TEST(IdleControllerAlone, HomeTargetWithoutPresentationOnlyRestartsTheCount)
{
    FakeClock clock;
    ProjectController projects;
    auto program = test::makeProgram(QStringLiteral("prog"), {"a"});
    AppSettings settings;
    settings.idleReturnEnabled = true;
    program->programSettings = std::make_shared<const AppSettings>(settings);
    projects.setProject(program);
    // The getter returns no presentation controller.
    IdleController idle{&projects, [] { return nullptr; }, clock};
    idle.setRouteNameSource([] { return QStringLiteral("/presentation"); });
    idle.onStart();
    // At the timeout there is no page to change, but the idle action still restarts the count, so
    // the last activity becomes 60 000 ms.
    clock.advance(60000);
    EXPECT_EQ(idle.lastActivityMs(), 60000);
}

} // namespace
