#pragma once

#include "channel/channel_messenger.h"

namespace orv {

// One named channel on a messenger, used from either side: invokeMethod sends a call to the
// other side's handler, setMethodCallHandler serves calls from it. The messenger must outlive
// the channel; destroying the channel removes the handler it set.
class MethodChannel
{
public:
    MethodChannel(QString name, ChannelMessenger *messenger);
    ~MethodChannel();
    MethodChannel(const MethodChannel &) = delete;
    MethodChannel &operator=(const MethodChannel &) = delete;

    const QString &name() const { return m_name; }

    // The reply callback may be empty when no answer is wanted.
    void invokeMethod(const QString &method, const QVariant &arguments = {},
                      ReplyCallback onReply = {});

    // An empty handler stops serving the channel.
    void setMethodCallHandler(MethodCallHandler handler);

private:
    QString m_name;
    ChannelMessenger *m_messenger;
    ChannelMessenger::HandlerId m_handlerId = 0;
};

} // namespace orv
