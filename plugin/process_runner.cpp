/*
 * Starts a program detached through QProcess after checking that it exists and, outside Windows,
 * that it is executable, and turns a failure into a system error code.
 */
#include "process_runner.h"

#include <QFileInfo>
#include <QProcess>

#include <cerrno>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace orv::hostlink {

namespace {

quint32 lastSystemError()
{
#ifdef Q_OS_WIN
    return quint32(GetLastError());
#else
    // errno is cleared before the start, so zero here means the failure set no code, and EIO is
    // reported instead.
    return errno != 0 ? quint32(errno) : quint32(EIO);
#endif
}

} // namespace

ProcessStartResult SystemProcessRunner::startDetached(const QString &program,
                                                      const QStringList &arguments)
{
    // QProcess reports no system error code of its own, so the common causes are told first.
    const QFileInfo info(program);
#ifdef Q_OS_WIN
    if (!info.exists())
        return {false, quint32(ERROR_FILE_NOT_FOUND)};
#else
    if (!info.exists())
        return {false, quint32(ENOENT)};
    if (!info.isExecutable())
        return {false, quint32(EACCES)};
#endif

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
#ifdef Q_OS_WIN
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *args) {
        // No console window opens for the child, and it inherits none of this process's handles.
        args->flags |= CREATE_NO_WINDOW;
        args->inheritHandles = FALSE;
    });
#endif
    errno = 0;
    if (process.startDetached())
        return {true, 0};
    return {false, lastSystemError()};
}

} // namespace orv::hostlink
