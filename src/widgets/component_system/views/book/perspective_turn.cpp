/*
 * Implements the perspective turn. transform() gives the projection as a QTransform about the
 * pivot. visiblePart(), divisor() and map() compute the same divisor w = 1 − k·x·sin a directly.
 * Callers clip the face to visiblePart() before drawing or mapping it.
 */
#include "widgets/component_system/views/book/perspective_turn.h"

#include <algorithm>
#include <cmath>

namespace orv {

QTransform PerspectiveTurn::transform() const
{
    // In QTransform's layout, m11 = cos a scales x and m13 = −k sin a makes w depend on x. The
    // pivot translations around it make x relative to the pivot.
    const QTransform turn(std::cos(m_angle), 0, -m_k * std::sin(m_angle), 0, 1, 0, 0, 0, 1);
    return QTransform::fromTranslate(-m_pivot.x(), -m_pivot.y()) * turn
           * QTransform::fromTranslate(m_pivot.x(), m_pivot.y());
}

QRectF PerspectiveTurn::visiblePart(const QRectF &face) const
{
    const double ks = m_k * std::sin(m_angle);
    if (std::abs(ks) < 1e-12)
        return face;
    // w >= min  <=>  ks * x <= 1 - min, x relative to the pivot.
    const double limit = (1 - kMinDivisor) / ks + m_pivot.x();
    QRectF part = face;
    if (ks > 0)
        part.setRight(std::clamp(limit, face.left(), face.right()));
    else
        part.setLeft(std::clamp(limit, face.left(), face.right()));
    return part;
}

double PerspectiveTurn::divisor(const QPointF &point) const
{
    return 1 - m_k * (point.x() - m_pivot.x()) * std::sin(m_angle);
}

QPointF PerspectiveTurn::map(const QPointF &point) const
{
    // Clamped here as well, so a point outside visiblePart() is squeezed rather than divided by
    // zero or mirrored.
    const double w = std::max(kMinDivisor, divisor(point));
    const double x = point.x() - m_pivot.x();
    const double y = point.y() - m_pivot.y();
    return QPointF(x * std::cos(m_angle) / w + m_pivot.x(), y / w + m_pivot.y());
}

bool PerspectiveTurn::edgeOn() const
{
    return std::abs(std::cos(m_angle)) < 1e-4;
}

} // namespace orv
