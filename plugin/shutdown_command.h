#pragma once

#include "hostlink_export.h"

#include <QStringList>

namespace orv::hostlink {

// The system's shutdown program by its full path and the arguments that schedule a shutdown
// after `seconds` (negative counts as 0) or, with `cancel`, abort a pending one.
struct ShutdownCommand
{
    QString program;
    QStringList arguments;

    HOSTLINK_EXPORT static ShutdownCommand build(bool cancel, qint32 seconds);
};

} // namespace orv::hostlink
