#pragma once

#include "channel/method_call.h"
#include "channel/method_reply.h"
#include "channel/method_responder.h"

#include <QHash>

#include <memory>
#include <vector>

namespace orv {

class ChannelPlugin;

using MethodCallHandler = std::function<void(const MethodCall &, const MethodResponder &)>;

// Carries method calls between the two sides of named channels. The runner owns one and
// registers the native plug-ins on it; each side sets a handler on the channels it serves.
//
// Calls are delivered at once on the calling thread (the UI thread); the reply callback runs
// when the handler answers, which may already be before send() returns. A channel without a
// handler answers "not implemented"; a handler that throws answers the error "error" with
// the exception's text, unless it had answered already.
class ChannelMessenger
{
public:
    using HandlerId = quint64;

    ChannelMessenger();
    ~ChannelMessenger();
    ChannelMessenger(const ChannelMessenger &) = delete;
    ChannelMessenger &operator=(const ChannelMessenger &) = delete;

    // Replaces the channel's handler; an empty handler removes it. The id lets the owner of
    // a handler remove it later without removing a newer one.
    HandlerId setHandler(const QString &channel, MethodCallHandler handler);
    void removeHandler(const QString &channel, HandlerId id);
    bool hasHandler(const QString &channel) const;

    void send(const QString &channel, const MethodCall &call, ReplyCallback onReply = {});

    // Takes ownership of a plug-in; plug-ins are destroyed before the messenger's handlers,
    // the last registered first.
    void addPlugin(std::unique_ptr<ChannelPlugin> plugin);

private:
    struct Entry
    {
        HandlerId id = 0;
        MethodCallHandler handler;
    };
    QHash<QString, Entry> m_handlers;
    HandlerId m_nextId = 1;
    std::vector<std::unique_ptr<ChannelPlugin>> m_plugins;
};

} // namespace orv
