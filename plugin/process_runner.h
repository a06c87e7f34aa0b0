#pragma once

#include "hostlink_export.h"

#include <QStringList>

namespace orv::hostlink {

struct ProcessStartResult
{
    bool started = false;
    quint32 errorCode = 0; // the system's error code when not started
};

// Starts programs for the plug-in. The program gets its arguments as a list and never goes
// through a shell; tests put a fake in its place.
class HOSTLINK_EXPORT ProcessRunner
{
public:
    virtual ~ProcessRunner() = default;
    // Starts the program without waiting for it.
    virtual ProcessStartResult startDetached(const QString &program,
                                             const QStringList &arguments) = 0;
};

// The real runner on QProcess: detached, no console window on Windows.
class HOSTLINK_EXPORT SystemProcessRunner : public ProcessRunner
{
public:
    ProcessStartResult startDetached(const QString &program,
                                     const QStringList &arguments) override;
};

} // namespace orv::hostlink
