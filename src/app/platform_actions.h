#pragma once

#include <QString>

#include <functional>

namespace orv {

class ChannelMessenger;

// The application's two native actions: starting with the user's session, through the
// native plug-in's channel "hostlink", and ending the application. No state.
class PlatformActions
{
public:
    static constexpr const char *kChannel = "hostlink";
    static constexpr const char *kAppName = "orvanta";

    // Registers `appPath` to start with the user's session (enabled) or removes that
    // registration (not enabled). Never fails: a failure is printed as
    // "设置开机自启失败: <error>". `onDone` runs once the plug-in has answered, which may be
    // before this returns.
    static void setLaunchAtStartup(ChannelMessenger &messenger, bool enabled,
                                   const QString &appPath, std::function<void()> onDone = {});

    // Hides every window, asks each to close and ends the application with exit code 0 (by
    // leaving the event loop, unless `endProcess` is given). A failure on the way is printed
    // as "退出应用失败: <error>" and the application ends all the same.
    static void exitApp(std::function<void(int exitCode)> endProcess = {});
};

} // namespace orv
