#include "app/material_drop_channel.h"

#include "channel/method_channel.h"

namespace orv {

namespace {

constexpr const char *kMaterialDropChannel = "orvanta/material_drop";

} // namespace

MaterialDropInstaller materialDropInstaller(ChannelMessenger *messenger)
{
    return [messenger](MaterialDropHandler handler) -> std::function<void()> {
        if (!messenger)
            return [] {};
        auto channel = std::make_shared<MethodChannel>(QString::fromLatin1(kMaterialDropChannel), messenger);
        channel->setMethodCallHandler([handler](const MethodCall &call, const MethodResponder &responder) {
            // A refused argument throws, which the messenger answers as an error.
            handler(call.method, call.arguments);
            responder.success();
        });
        // Removing it removes only this handler, never a newer listener's.
        return [channel]() mutable { channel.reset(); };
    };
}

} // namespace orv
