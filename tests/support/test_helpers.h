#pragma once

#include "core/errors/app_exceptions.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

namespace orv::test {

// The printed form of what fn throws, or an empty text when it throws nothing.
template <class Fn>
QString failureOf(Fn &&fn)
{
    try {
        fn();
    } catch (const std::exception &e) {
        return describeException(e);
    }
    return {};
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Runs `work` in a forked child that is killed with SIGKILL after a random delay
// (up to maxDelayMs), then returns. Unix only; the child never returns into the tests.
void runAndKill(const std::function<void()> &work, int maxDelayMs);

} // namespace orv::test
