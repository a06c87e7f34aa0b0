/*
 * Builds the printed form of application exceptions and turns any exception, including the one
 * being handled, into display text.
 */
#include "models/errors/app_exception.h"

namespace orv {

// The printed text is built once here, so the pointer that what() returns stays valid for the
// object's lifetime.
AppException::AppException(QString className, QString message, std::exception_ptr cause)
    : m_className(std::move(className)), m_message(std::move(message)), m_cause(cause),
      m_printed((m_className + QStringLiteral(": ") + m_message).toStdString())
{
}

QString describeException(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

QString describeCurrentException()
{
    try {
        throw;
    } catch (const std::exception &e) {
        return describeException(e);
    } catch (...) {
        return QStringLiteral("未知错误");
    }
}

} // namespace orv
