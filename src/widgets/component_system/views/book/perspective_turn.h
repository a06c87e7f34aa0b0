#pragma once

#include <QRectF>
#include <QTransform>

namespace orv {

// A flat face turning about a vertical line, seen in perspective: a point (x, y) taken
// relative to the pivot is drawn at (x cos a / w, y / w) with w = 1 − k x sin a. Where w
// would fall below kMinDivisor (points far from the pivot of a wide face near mid-turn, which
// would otherwise divide by zero or come out mirrored) the face is clipped.
class PerspectiveTurn
{
public:
    static constexpr double kMinDivisor = 0.05;

    PerspectiveTurn(double angle, double perspective, QPointF pivot)
        : m_angle(angle), m_k(perspective), m_pivot(pivot)
    {
    }

    // The projective transform of the face's own coordinates.
    QTransform transform() const;
    // The part of the face that is drawn: where w is at least kMinDivisor.
    QRectF visiblePart(const QRectF &face) const;
    // The divisor at a point of the face.
    double divisor(const QPointF &point) const;
    // A point of the visible part as drawn.
    QPointF map(const QPointF &point) const;
    // Whether the face stands edge-on (nothing to draw).
    bool edgeOn() const;

private:
    double m_angle;
    double m_k;
    QPointF m_pivot;
};

} // namespace orv
