#pragma once

#include <QString>

#include <exception>
#include <string>

namespace orv {

// Base of every failure the application module reports. what() gives the printed
// form "ClassName: message" that screens show behind their own prefix.
class AppException : public std::exception
{
public:
    AppException(QString className, QString message, std::exception_ptr cause = nullptr);

    const char *what() const noexcept override { return m_printed.c_str(); }
    QString printed() const { return QString::fromStdString(m_printed); }
    const QString &message() const { return m_message; }
    const QString &className() const { return m_className; }
    // Kept for diagnosis only; never part of the printed form.
    std::exception_ptr cause() const { return m_cause; }

private:
    QString m_className;
    QString m_message;
    std::exception_ptr m_cause;
    std::string m_printed;
};

class JsonDataException : public AppException
{
public:
    explicit JsonDataException(const QString &message, std::exception_ptr cause = nullptr)
        : AppException(QStringLiteral("JsonDataException"), message, cause) {}
};

// The printed form of any exception: our own classes print themselves, others give what().
QString describeException(const std::exception &e);
QString describeCurrentException();

} // namespace orv
