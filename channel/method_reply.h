#pragma once

#include <QString>
#include <QVariant>

#include <functional>

namespace orv {

// The answer to a method call: a value, an error with code, message and details, or the
// statement that the receiving side does not implement the method (also sent when no
// handler listens on the channel).
class MethodReply
{
public:
    enum class Kind { success, error, notImplemented };

    static MethodReply success(QVariant value = {});
    static MethodReply error(QString code, QString message = {}, QVariant details = {});
    static MethodReply notImplemented();

    Kind kind() const { return m_kind; }
    bool isSuccess() const { return m_kind == Kind::success; }
    bool isError() const { return m_kind == Kind::error; }
    bool isNotImplemented() const { return m_kind == Kind::notImplemented; }

    const QVariant &value() const { return m_value; }
    const QString &errorCode() const { return m_code; }
    const QString &errorMessage() const { return m_message; }
    const QVariant &errorDetails() const { return m_value; }

    // Printable form for diagnostics: "code: message", "code: message (details)",
    // "not implemented" or "success".
    QString describe() const;

private:
    explicit MethodReply(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    QString m_code;
    QString m_message;
    QVariant m_value; // the success value, or the error's details
};

using ReplyCallback = std::function<void(const MethodReply &)>;

} // namespace orv
