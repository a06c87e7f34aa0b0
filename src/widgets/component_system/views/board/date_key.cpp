/*
 * Builds day keys in the form year-MM-DD, zero-padding the month and day through two; the
 * QDateTime overload uses only the date.
 */
#include "widgets/component_system/views/board/date_key.h"

namespace orv {

QString two(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

QString dateKey(const QDate &date)
{
    return QString::number(date.year()) + QLatin1Char('-') + two(date.month()) + QLatin1Char('-') + two(date.day());
}

QString dateKey(const QDateTime &localTime)
{
    return dateKey(localTime.date());
}

} // namespace orv
