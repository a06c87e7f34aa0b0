/*
 * Negative times count as zero; for example, 65500 ms gives 01:05.
 */
#include "widgets/component_system/views/media/media_time_text.h"

namespace orv {

QString formatMediaTime(qint64 milliseconds)
{
    const qint64 seconds = std::max<qint64>(0, milliseconds) / 1000;
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace orv
