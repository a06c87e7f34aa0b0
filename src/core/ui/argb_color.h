#pragma once

#include "models/json_readers.h"

#include <QColor>

namespace orv {

// A stored ARGB colour as drawn: its low 32 bits, as the colours were written.
inline QColor argbColor(Argb value)
{
    return QColor::fromRgba(QRgb(std::uint32_t(value & 0xFFFFFFFF)));
}

} // namespace orv
