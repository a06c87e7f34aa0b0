/*
 * Keeps one handler per channel name, each tagged with a rising id, and passes a call sent on a
 * channel to that handler with a responder built from the reply callback. A channel without a
 * handler is answered as not implemented, and an exception thrown by a handler becomes an error
 * reply instead of leaving send. Plug-ins are owned here and destroyed, newest first, before the
 * handler table goes.
 */
#include "channel/channel_messenger.h"

#include "channel/channel_plugin.h"

#include <exception>

namespace orv {

ChannelMessenger::ChannelMessenger() = default;

ChannelMessenger::~ChannelMessenger()
{
    // Plug-ins remove their handlers while they go, so the table must still exist.
    while (!m_plugins.empty())
        m_plugins.pop_back();
}

// An empty handler clears the channel and returns 0; any other handler is stored under the channel
// with the next id, which the owner later passes to removeHandler.
ChannelMessenger::HandlerId ChannelMessenger::setHandler(const QString &channel,
                                                         MethodCallHandler handler)
{
    if (!handler) {
        m_handlers.remove(channel);
        return 0;
    }
    const HandlerId id = m_nextId++;
    m_handlers.insert(channel, Entry{id, std::move(handler)});
    return id;
}

// Erases only when the stored id matches, so an owner whose handler was since replaced cannot
// remove the newer one.
void ChannelMessenger::removeHandler(const QString &channel, HandlerId id)
{
    const auto it = m_handlers.constFind(channel);
    if (it != m_handlers.constEnd() && it->id == id)
        m_handlers.erase(it);
}

bool ChannelMessenger::hasHandler(const QString &channel) const
{
    return m_handlers.contains(channel);
}

void ChannelMessenger::send(const QString &channel, const MethodCall &call, ReplyCallback onReply)
{
    const MethodResponder responder(std::move(onReply));
    const auto it = m_handlers.constFind(channel);
    if (it == m_handlers.constEnd()) {
        responder.notImplemented();
        return;
    }
    // A copy: the handler may replace or remove itself while it runs.
    const MethodCallHandler handler = it->handler;
    try {
        handler(call, responder);
    } catch (const std::exception &e) {
        responder.error(QStringLiteral("error"), QString::fromUtf8(e.what()));
    } catch (...) {
        responder.error(QStringLiteral("error"), QStringLiteral("unknown failure"));
    }
}

// A null plug-in is ignored rather than stored.
void ChannelMessenger::addPlugin(std::unique_ptr<ChannelPlugin> plugin)
{
    if (plugin)
        m_plugins.push_back(std::move(plugin));
}

} // namespace orv
