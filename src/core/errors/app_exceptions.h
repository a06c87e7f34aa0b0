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

class RepositoryException : public AppException
{
public:
    explicit RepositoryException(const QString &message, std::exception_ptr cause = nullptr)
        : AppException(QStringLiteral("RepositoryException"), message, cause) {}
};

// Media that cannot be imported; printed as a RepositoryException.
class UnsupportedAssetException : public RepositoryException
{
public:
    explicit UnsupportedAssetException(const QString &message) : RepositoryException(message) {}
};

class StorageNotInitializedException : public AppException
{
public:
    StorageNotInitializedException()
        : AppException(QStringLiteral("StorageNotInitializedException"),
                       QStringLiteral("存储服务尚未初始化")) {}
};

class InvalidStoragePathException : public AppException
{
public:
    explicit InvalidStoragePathException(const QString &path)
        : AppException(QStringLiteral("InvalidStoragePathException"),
                       QStringLiteral("非法存储路径 ") + path),
          m_path(path) {}
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

class JsonDataException : public AppException
{
public:
    explicit JsonDataException(const QString &message, std::exception_ptr cause = nullptr)
        : AppException(QStringLiteral("JsonDataException"), message, cause) {}
};

class FileOperationException : public AppException
{
public:
    explicit FileOperationException(const QString &message)
        : AppException(QStringLiteral("FileOperationException"), message) {}
};

// The printed form of any exception: our own classes print themselves, others give what().
QString describeException(const std::exception &e);
QString describeCurrentException();

} // namespace orv
