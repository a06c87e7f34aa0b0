#pragma once

#include <QString>

#include <functional>

namespace orv {

class ChannelMessenger;

// Where the running program registers itself to start with the user's session: the native
// plug-in's messenger and the program's path. Start-up puts one in the registry, so the
// screens that change the setting apply it at once.
class LaunchAtStartupRegistration
{
public:
    LaunchAtStartupRegistration(ChannelMessenger &messenger, QString appPath);

    // Registers or removes the start (PlatformActions::setLaunchAtStartup); never fails.
    void apply(bool enabled, std::function<void()> onDone = {}) const;
    const QString &appPath() const { return m_appPath; }

private:
    ChannelMessenger &m_messenger;
    QString m_appPath;
};

} // namespace orv
