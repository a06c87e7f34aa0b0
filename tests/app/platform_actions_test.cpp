/*
 * Checks PlatformActions against a ChannelMessenger whose "hostlink" handler records or holds each
 * MethodCall, while PrintCapture collects printed lines. setLaunchAtStartup must send one
 * setLaunchAtStartup call with enabled, appName and appPath, and must run its completion once a
 * reply arrives, whether that reply is a success, an error or the lack of a handler. Failures are
 * printed with the error code and message, and successes print nothing. exitApp must hide the
 * shown windows and send a close only to those. It then passes exit code 0 to its callback.
 */
#include "channel/channel_messenger.h"
#include "app/platform_actions.h"
#include "support/print_capture.h"

#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace orv;
using orv::test::PrintCapture;

TEST(PlatformActions, LaunchAtStartupSendsTheSettingBothWays)
{
    ChannelMessenger messenger;
    QList<MethodCall> calls;
    // Records every call and answers success at once, so the completion runs inside
    // setLaunchAtStartup itself.
    messenger.setHandler("hostlink", [&](const MethodCall &call, const MethodResponder &responder) {
        calls << call;
        responder.success();
    });
    PrintCapture printed;
    // Both rounds share one messenger and one list, so calls.last() is always the call of the
    // current round.
    for (bool enabled : {true, false}) {
        int done = 0;
        PlatformActions::setLaunchAtStartup(messenger, enabled, "/opt/orvanta/orvanta", [&] { ++done; });
        EXPECT_EQ(done, 1);
        ASSERT_FALSE(calls.isEmpty());
        EXPECT_EQ(calls.last().method, "setLaunchAtStartup");
        const QVariantMap expected{{"enabled", enabled},
                                   {"appName", "orvanta"},
                                   {"appPath", "/opt/orvanta/orvanta"}};
        EXPECT_EQ(calls.last().arguments.toMap(), expected);
    }
    EXPECT_TRUE(printed.lines.isEmpty());
}

TEST(PlatformActions, LaunchAtStartupFailureIsPrintedAndCompletes)
{
    ChannelMessenger messenger;
    PrintCapture printed;
    int done = 0;

    // No plug-in on the channel.
    PlatformActions::setLaunchAtStartup(messenger, true, "/x", [&] { ++done; });
    // With no handler on the channel the call fails at once, yet the completion still runs and the
    // failure is printed.
    EXPECT_EQ(done, 1);

    // An error reply, answered later.
    std::optional<MethodResponder> pending;
    messenger.setHandler("hostlink", [&](const MethodCall &, const MethodResponder &responder) {
        // Keeps the responder without answering, so the completion waits until the test replies
        // with error below.
        pending = responder;
    });
    PlatformActions::setLaunchAtStartup(messenger, true, "/x", [&] { ++done; });
    EXPECT_EQ(done, 1) << "completes only when answered";
    ASSERT_TRUE(pending);
    // The printed failure joins code and message as "code: message", as the second expected line
    // shows.
    pending->error("registry_write_failed", "5");
    EXPECT_EQ(done, 2);

    EXPECT_EQ(printed.lines, QStringList({QStringLiteral("设置开机自启失败: not implemented"),
                                          QStringLiteral("设置开机自启失败: registry_write_failed: 5")}));
}

TEST(PlatformActions, ExitHidesTheWindowsAndEndsWithCodeZero)
{
    QWidget shown;
    shown.show();
    QWidget neverShown;
    int closed = 0;
    // Counts Close events on every widget it filters and returns false, so no event is consumed.
    struct CloseCounter : QObject
    {
        int &count;
        explicit CloseCounter(int &c) : count(c) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::Close;
            return false;
        }
    } counter(closed);
    shown.installEventFilter(&counter);
    neverShown.installEventFilter(&counter);

    std::optional<int> exitCode;
    PlatformActions::exitApp([&](int code) {
        exitCode = code;
        // Checked inside the callback: the windows must already be hidden by the time the exit
        // code is handed over.
        EXPECT_FALSE(shown.isVisible()) << "hidden before the end";
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(shown.isVisible());
    EXPECT_EQ(closed, 1) << "only the window that was shown is asked to close";
}
