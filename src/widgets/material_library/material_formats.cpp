/*
 * Turns material sizes into text with binary units, and date-times into zero-padded numeric text.
 */
#include "widgets/material_library/material_formats.h"

#include <QDateTime>

namespace orv {

QString formatMaterialSize(qint64 bytes)
{
    constexpr qint64 kKb = 1024, kMb = kKb * 1024, kGb = kMb * 1024;
    if (bytes < kKb)
        return QString::number(bytes) + QStringLiteral(" B");
    const auto scaled = [bytes](qint64 unit, const char *name) {
        // One decimal of the quotient: 1536 bytes give "1.5 KB".
        return QString::number(double(bytes) / double(unit), 'f', 1) + QLatin1Char(' ') + QLatin1String(name);
    };
    if (bytes < kMb)
        return scaled(kKb, "KB");
    if (bytes < kGb)
        return scaled(kMb, "MB");
    return scaled(kGb, "GB");
}

QString formatMaterialDate(const QDateTime &time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    // Pads to two digits: 7 becomes "07".
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("%1-%2-%3 %4:%5")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(two(date.month()), two(date.day()), two(clock.hour()), two(clock.minute()));
}

} // namespace orv
