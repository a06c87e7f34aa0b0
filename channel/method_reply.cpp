/*
 * Builds the three kinds of reply through the factories and renders them as text; an error keeps
 * its details in the same slot a success uses for its value.
 */
#include "channel/method_reply.h"

namespace orv {

MethodReply MethodReply::success(QVariant value)
{
    MethodReply reply(Kind::success);
    reply.m_value = std::move(value);
    return reply;
}

MethodReply MethodReply::error(QString code, QString message, QVariant details)
{
    MethodReply reply(Kind::error);
    reply.m_code = std::move(code);
    reply.m_message = std::move(message);
    reply.m_value = std::move(details);
    return reply;
}

MethodReply MethodReply::notImplemented()
{
    return MethodReply(Kind::notImplemented);
}

QString MethodReply::describe() const
{
    switch (m_kind) {
    case Kind::success:
        return QStringLiteral("success");
    case Kind::notImplemented:
        return QStringLiteral("not implemented");
    case Kind::error:
        break;
    }
    // Example: code "bad", message "no map", details 5 gives "bad: no map (5)"; details that
    // convert to no text, such as an empty value, leave out the parentheses.
    QString text = m_code + QStringLiteral(": ") + m_message;
    const QString details = m_value.toString();
    if (!details.isEmpty())
        text += QStringLiteral(" (") + details + QLatin1Char(')');
    return text;
}

} // namespace orv
