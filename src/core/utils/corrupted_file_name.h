#pragma once

#include <QString>

namespace orv {

class Timestamp;

// Where a damaged data file is set aside: <folder>/<name without its last extension>
// .corrupted.<time>.json, the time in UTC with ":" and "." turned into "-"
// (settings.json -> settings.corrupted.2026-03-01T08-15-30-250Z.json).
QString corruptedFileName(const QString &file, const Timestamp &time);

} // namespace orv
