#pragma once

#include <QDateTime>
#include <QString>

namespace orv {

// The decimal digits of n, padded on the left with "0" to at least two characters.
QString two(int n);

// The day key of a local date: the year, "-", the two-digit month, "-", the two-digit day
// (2026-03-05). Events and shifts belong to a day when their stored date equals it exactly.
QString dateKey(const QDate &date);
QString dateKey(const QDateTime &localTime);

} // namespace orv
