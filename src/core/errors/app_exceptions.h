/*
 * Defines the application's exception types on top of AppException, each passing its class name
 * and a message to the base. RepositoryException is the only one that takes a cause.
 * InvalidStoragePathException also keeps the path it rejected, so callers can show it.
 */
#pragma once

#include "models/errors/app_exception.h"

namespace orv {

// Failures of the storage root, the file operations and the repositories.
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
    // Passes no cause, and its parent supplies the type name, so a catch for RepositoryException
    // also takes it.
    explicit UnsupportedAssetException(const QString &message) : RepositoryException(message) {}
};

class StorageNotInitializedException : public AppException
{
public:
    // The message is fixed and takes no arguments.
    StorageNotInitializedException()
        : AppException(QStringLiteral("StorageNotInitializedException"),
                       QStringLiteral("存储服务尚未初始化")) {}
};

class InvalidStoragePathException : public AppException
{
public:
    // The message is a fixed text followed by the path; path() returns the path exactly as passed
    // in.
    explicit InvalidStoragePathException(const QString &path)
        : AppException(QStringLiteral("InvalidStoragePathException"),
                       QStringLiteral("非法存储路径 ") + path),
          m_path(path) {}
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

class FileOperationException : public AppException
{
public:
    explicit FileOperationException(const QString &message)
        : AppException(QStringLiteral("FileOperationException"), message) {}
};

} // namespace orv
