/*
 * Gives every copy of a responder one shared state, so whichever copy answers first delivers the
 * reply and marks the call answered for all the others.
 */
#include "channel/method_responder.h"

namespace orv {

MethodResponder::MethodResponder(ReplyCallback onReply)
    : m_state(std::make_shared<State>())
{
    m_state->onReply = std::move(onReply);
}

void MethodResponder::reply(const MethodReply &reply) const
{
    if (m_state->answered)
        return;
    // Set before the callback runs, so a reply made from inside the callback is dropped too.
    m_state->answered = true;
    // Released before the call so that the callback may drop whatever it captured.
    const ReplyCallback onReply = std::move(m_state->onReply);
    // A moved-from std::function is left in an unspecified state, so the slot is emptied
    // explicitly.
    m_state->onReply = nullptr;
    if (onReply)
        onReply(reply);
}

void MethodResponder::success(QVariant value) const
{
    reply(MethodReply::success(std::move(value)));
}

void MethodResponder::error(QString code, QString message, QVariant details) const
{
    reply(MethodReply::error(std::move(code), std::move(message), std::move(details)));
}

void MethodResponder::notImplemented() const
{
    reply(MethodReply::notImplemented());
}

bool MethodResponder::answered() const
{
    return m_state->answered;
}

} // namespace orv
