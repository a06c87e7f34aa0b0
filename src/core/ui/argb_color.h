#pragma once

#include "models/json_readers.h"

#include <QColor>

namespace orv {

// A stored ARGB colour as drawn: its low 32 bits, as the colours were written.
inline QColor argbColor(Argb value)
{
    return QColor::fromRgba(QRgb(std::uint32_t(value & 0xFFFFFFFF)));
}

// The colour with its alpha replaced (0..1).
inline QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace orv
