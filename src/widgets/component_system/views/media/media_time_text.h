#pragma once

#include <QString>

namespace orv {

// A playing time as whole minutes (at least two digits), ":" and seconds: 75:03, 01:05.
QString formatMediaTime(qint64 milliseconds);

} // namespace orv
