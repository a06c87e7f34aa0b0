#pragma once

#include "channel/method_reply.h"

#include <memory>

namespace orv {

// The handle through which a call handler answers one call. Copies share one state, and the
// first answer wins: a call is answered exactly once, later answers are dropped. A handler
// may keep a copy and answer later.
class MethodResponder
{
public:
    explicit MethodResponder(ReplyCallback onReply);

    void reply(const MethodReply &reply) const;
    void success(QVariant value = {}) const;
    void error(QString code, QString message = {}, QVariant details = {}) const;
    void notImplemented() const;

    bool answered() const;

private:
    struct State
    {
        ReplyCallback onReply;
        bool answered = false;
    };
    std::shared_ptr<State> m_state;
};

} // namespace orv
