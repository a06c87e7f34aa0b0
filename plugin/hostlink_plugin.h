#pragma once

#include "hostlink_export.h"

#include "channel/channel_plugin.h"
#include "channel/method_channel.h"

#include <memory>

namespace orv::hostlink {

class ProcessRunner;

// Name of the channel the application uses to reach this plug-in.
inline constexpr const char *kChannelName = "hostlink";

// The application's native plug-in. It serves the channel "hostlink" with three methods:
// "initializeCom" (nothing to do off Windows), "setLaunchAtStartup" (start with the user's
// session) and "scheduleShutdown" (schedule or abort a system shutdown). Every call is answered
// exactly once; any other method name answers "not implemented".
class HOSTLINK_EXPORT HostlinkPlugin : public ChannelPlugin
{
public:
    // Creates the plug-in with its channel on the messenger, which then owns it. A null
    // runner takes the system's.
    static HostlinkPlugin *registerWithMessenger(ChannelMessenger &messenger,
                                                 std::unique_ptr<ProcessRunner> runner = {});

    HostlinkPlugin(ChannelMessenger &messenger, std::unique_ptr<ProcessRunner> runner);
    ~HostlinkPlugin() override;

    void handleMethodCall(const MethodCall &call, const MethodResponder &result);

private:
    MethodReply scheduleShutdown(const QVariant &arguments);

    std::unique_ptr<ProcessRunner> m_runner;
    MethodChannel m_channel;
};

} // namespace orv::hostlink

// The library's registration entry for the runner: registers the plug-in on the messenger.
extern "C" HOSTLINK_EXPORT void HostlinkPluginRegisterWithRegistrar(orv::ChannelMessenger *messenger);
