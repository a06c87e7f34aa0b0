#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace orv {

// The bar of the linear style: a fully rounded track, the progress over the first part of
// the width and, optionally, nine ticks at the tenths.
struct LinearGaugePainter
{
    double fraction = 0; // 0..1
    QColor trackColor;
    QColor progressColor;
    QColor tickColor;
    bool ticks = true;

    void paint(QPainter &painter, const QRectF &bar) const;

    bool operator==(const LinearGaugePainter &) const = default;
    bool shouldRepaint(const LinearGaugePainter &previous) const { return !(*this == previous); }
};

} // namespace orv
