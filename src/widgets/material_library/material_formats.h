#pragma once

#include <QString>

class QDateTime;

namespace orv {

// "0 B" .. "1023 B", then KB, MB and GB with exactly one rounded decimal; the unit is
// chosen before rounding, so 1048575 bytes read "1024.0 KB".
QString formatMaterialSize(qint64 bytes);
// "2024-03-05 09:07": the value's own date and time fields, without seconds.
QString formatMaterialDate(const QDateTime &time);

} // namespace orv
