/*
 * Serves the "hostlink" channel: each call is dispatched by method name to a helper that returns a
 * MethodReply, and the handler passes that reply to the responder. The helpers check that the
 * arguments form a map before reading them, and the shutdown helper starts its command through the
 * plug-in's ProcessRunner, which registration fills with the system runner when none is given.
 */
#include "hostlink_plugin.h"

#include "hostlink_arguments.h"
#include "launch_at_startup.h"
#include "process_runner.h"
#include "shutdown_command.h"

#ifdef Q_OS_WIN
#include <windows.h>
#include <objbase.h>
#endif

namespace orv::hostlink {

namespace {

const QString kInvalidArguments = QStringLiteral("invalid_arguments");

MethodReply notAMap()
{
    return MethodReply::error(kInvalidArguments, QStringLiteral("arguments must be a map"));
}

MethodReply initializeCom()
{
#ifdef Q_OS_WIN
    // Already initialised on this thread, in either model, counts as success.
    const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // S_FALSE means the thread was already initialised and RPC_E_CHANGED_MODE that it was
    // initialised in the other model; both count as success.
    if (result == S_OK || result == S_FALSE || result == RPC_E_CHANGED_MODE)
        return MethodReply::success();
    // The HRESULT is printed as a signed 32-bit number, so failure codes, which have the top bit
    // set, appear negative.
    return MethodReply::error(QStringLiteral("com_init_failed"),
                              QString::number(static_cast<qint32>(result)));
#else
    return MethodReply::success();
#endif
}

MethodReply setLaunchAtStartup(const QVariant &arguments)
{
    if (!isArgumentMap(arguments))
        return notAMap();
    const QVariantMap map = arguments.toMap();
    // A missing or non-boolean "enabled" takes the removal path; the name defaults to "orvanta"
    // and the path to empty text.
    return LaunchAtStartup::apply(boolArgument(map, QStringLiteral("enabled"), false),
                                  stringArgument(map, QStringLiteral("appName"),
                                                 QStringLiteral("orvanta")),
                                  stringArgument(map, QStringLiteral("appPath"), QString()));
}

} // namespace

HostlinkPlugin *HostlinkPlugin::registerWithMessenger(ChannelMessenger &messenger,
                                                      std::unique_ptr<ProcessRunner> runner)
{
    if (!runner)
        runner = std::make_unique<SystemProcessRunner>();
    auto plugin = std::make_unique<HostlinkPlugin>(messenger, std::move(runner));
    HostlinkPlugin *raw = plugin.get();
    // The returned raw pointer stays valid as long as the messenger owns the plug-in.
    messenger.addPlugin(std::move(plugin));
    return raw;
}

// Members are destroyed in reverse order, so the channel, and with it the handler that reaches the
// runner, goes before m_runner.
HostlinkPlugin::HostlinkPlugin(ChannelMessenger &messenger, std::unique_ptr<ProcessRunner> runner)
    : m_runner(std::move(runner)),
      m_channel(QString::fromLatin1(kChannelName), &messenger)
{
    // The channel goes with the plug-in, so the handler never outlives `this`.
    m_channel.setMethodCallHandler(
        [this](const MethodCall &call, const MethodResponder &result) {
            handleMethodCall(call, result);
        });
}

HostlinkPlugin::~HostlinkPlugin() = default;

void HostlinkPlugin::handleMethodCall(const MethodCall &call, const MethodResponder &result)
{
    if (call.method == QLatin1String("initializeCom"))
        result.reply(initializeCom());
    else if (call.method == QLatin1String("setLaunchAtStartup"))
        result.reply(setLaunchAtStartup(call.arguments));
    else if (call.method == QLatin1String("scheduleShutdown"))
        result.reply(scheduleShutdown(call.arguments));
    else
        result.notImplemented();
}

MethodReply HostlinkPlugin::scheduleShutdown(const QVariant &arguments)
{
    if (!isArgumentMap(arguments))
        return notAMap();
    const QVariantMap map = arguments.toMap();
    const bool cancel = boolArgument(map, QStringLiteral("cancel"), false);
    const std::optional<qint32> seconds = intArgument(map, QStringLiteral("seconds"), 0);
    // A delay beyond 32 bits is refused: falling back to 0 would shut down at once.
    if (!cancel && !seconds)
        return MethodReply::error(kInvalidArguments,
                                  QStringLiteral("seconds must be a 32-bit integer"));
    // With cancel set the seconds are not used, so an out-of-range delay does not block a cancel;
    // a missing or non-integer "seconds" gives 0. Example: {"seconds": 90} builds the command for
    // 90 seconds.
    const ShutdownCommand command = ShutdownCommand::build(cancel, seconds.value_or(0));
    const ProcessStartResult started = m_runner->startDetached(command.program, command.arguments);
    // The runner's system error code becomes the message text.
    if (!started.started)
        return MethodReply::error(QStringLiteral("shutdown_failed"),
                                  QString::number(started.errorCode));
    return MethodReply::success();
}

} // namespace orv::hostlink

void HostlinkPluginRegisterWithRegistrar(orv::ChannelMessenger *messenger)
{
    // A null messenger registers nothing.
    if (messenger)
        orv::hostlink::HostlinkPlugin::registerWithMessenger(*messenger);
}
