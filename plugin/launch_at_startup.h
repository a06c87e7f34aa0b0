#pragma once

#include "hostlink_export.h"

#include "channel/method_reply.h"

namespace orv::hostlink {

// Starts the program when the user logs on. Linux: the XDG autostart entry
// <appName>.desktop in $XDG_CONFIG_HOME/autostart (~/.config/autostart when unset); Windows:
// the value <appName> under the current user's Run key.
class HOSTLINK_EXPORT LaunchAtStartup
{
public:
    // Writes or removes the entry; an entry already absent counts as removed. Answers success
    // with no value, or "registry_open_failed" / "registry_write_failed" with a status.
    static MethodReply apply(bool enabled, const QString &appName, const QString &appPath);

    // The folder the Linux entries go to.
    static QString autostartDirectory();
    // The Exec value that runs exactly `path`: quoted for the desktop-entry format.
    static QString desktopExecValue(const QString &path);
    // The whole text of a Linux entry.
    static QByteArray desktopEntry(const QString &appName, const QString &appPath);
};

} // namespace orv::hostlink
