#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace orv {

class ChannelMessenger;

// What the runner hands to the application module when it starts it.
struct AppLaunchContext
{
    // The application's bundled assets: data/assets beside the executable.
    QString assetsPath;
    // The command line without the program name; the application does not use it.
    QStringList arguments;
    // The runner's messenger; the native plug-ins are already registered on it.
    ChannelMessenger *messenger = nullptr;
    // The window's content area, empty and with a layout: the root view goes into it.
    QWidget *host = nullptr;
};

// The application module's entry. Puts the root view into the host and starts the
// application; returns false when it cannot (the runner then ends with exit code 1).
// Everything the application creates lives under the host, so it goes with it.
// The window stays hidden until the application shows it with its first screen (full
// screen); the runner shows a window the application has not shown within
// kFirstFrameLimitMs of the start.
inline constexpr int kFirstFrameLimitMs = 10000;
bool appMain(const AppLaunchContext &context);

} // namespace orv
