/*
 * Binds a channel name to a messenger: calls go out through send under that name, and the stored
 * handler id lets the channel remove only the handler it set itself.
 */
#include "channel/method_channel.h"

namespace orv {

MethodChannel::MethodChannel(QString name, ChannelMessenger *messenger)
    : m_name(std::move(name)), m_messenger(messenger)
{
}

MethodChannel::~MethodChannel()
{
    // Zero means this channel holds no handler, since the messenger hands out ids from 1.
    if (m_handlerId != 0)
        m_messenger->removeHandler(m_name, m_handlerId);
}

void MethodChannel::invokeMethod(const QString &method, const QVariant &arguments,
                                 ReplyCallback onReply)
{
    m_messenger->send(m_name, MethodCall{method, arguments}, std::move(onReply));
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler)
{
    if (!handler) {
        if (m_handlerId != 0)
            m_messenger->removeHandler(m_name, m_handlerId);
        m_handlerId = 0;
        return;
    }
    m_handlerId = m_messenger->setHandler(m_name, std::move(handler));
}

} // namespace orv
