/*
 * Holds the messenger and the application path, so callers pass only the enabled flag; apply
 * forwards everything to PlatformActions::setLaunchAtStartup.
 */
#include "app/launch_at_startup_registration.h"

#include "app/platform_actions.h"

namespace orv {

LaunchAtStartupRegistration::LaunchAtStartupRegistration(ChannelMessenger &messenger, QString appPath)
    : m_messenger(messenger), m_appPath(std::move(appPath))
{
}

void LaunchAtStartupRegistration::apply(bool enabled, std::function<void()> onDone) const
{
    PlatformActions::setLaunchAtStartup(m_messenger, enabled, m_appPath, std::move(onDone));
}

} // namespace orv
