/*
 * Builds the platform's shutdown command: the full path of the system shutdown program plus either
 * a cancel flag or a delayed power-off, with the delay clamped to zero or more.
 */
#include "shutdown_command.h"

#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace orv::hostlink {

namespace {

QString shutdownProgram()
{
#ifdef Q_OS_WIN
    wchar_t directory[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(directory, MAX_PATH);
    // GetSystemDirectoryW returns 0 on failure and the needed size when the buffer is too small,
    // so both cases fall back to the fixed folder.
    const QString systemDirectory = (length > 0 && length < MAX_PATH)
        ? QString::fromWCharArray(directory, int(length))
        : QStringLiteral("C:\\Windows\\System32");
    return systemDirectory + QStringLiteral("\\shutdown.exe");
#else
    // The first executable candidate wins; when neither is executable, the first path is returned
    // anyway.
    for (const char *path : {"/usr/sbin/shutdown", "/sbin/shutdown"}) {
        if (QFileInfo(QString::fromLatin1(path)).isExecutable())
            return QString::fromLatin1(path);
    }
    return QStringLiteral("/usr/sbin/shutdown");
#endif
}

} // namespace

ShutdownCommand ShutdownCommand::build(bool cancel, qint32 seconds)
{
    seconds = qMax(seconds, 0);
#ifdef Q_OS_WIN
    const QStringList arguments = cancel
        ? QStringList{QStringLiteral("/a")}
        : QStringList{QStringLiteral("/s"), QStringLiteral("/t"), QString::number(seconds)};
#else
    // shutdown(8) counts in whole minutes: rounding up never shuts down before the time asked.
    const qint64 minutes = (qint64(seconds) + 59) / 60;
    // Example: 61 seconds gives (61 + 59) / 60 = 2, so "-P +2"; 0 seconds gives "+0".
    const QStringList arguments = cancel
        ? QStringList{QStringLiteral("-c")}
        : QStringList{QStringLiteral("-P"), QLatin1Char('+') + QString::number(minutes)};
#endif
    return {shutdownProgram(), arguments};
}

} // namespace orv::hostlink
