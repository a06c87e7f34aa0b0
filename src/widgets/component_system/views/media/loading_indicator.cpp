/*
 * Paints a three-quarter ring centred in the box, optionally over a filled background, shrunk to
 * fit the box.
 */
#include "widgets/component_system/views/media/loading_indicator.h"

#include <QPainter>

namespace orv {

LoadingIndicator::LoadingIndicator(double diameter, double stroke, QColor color, QColor fill)
    : m_diameter(diameter), m_stroke(stroke), m_color(color), m_fill(fill)
{
}

void LoadingIndicator::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_fill.alpha() > 0)
        painter->fillRect(boxRect(), m_fill);
    const QRectF box = boxRect();
    // Example: diameter 40 and stroke 4 in a 100×30 box give 26, so the stroke stays inside; zero
    // or less draws no ring.
    const double diameter = std::min({m_diameter, box.width(), box.height()}) - m_stroke;
    if (diameter <= 0)
        return;
    const QRectF ring(box.center() - QPointF(diameter / 2, diameter / 2), QSizeF(diameter, diameter));
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter->setPen(pen);
    // Starts at twelve o'clock and sweeps 270° clockwise; Qt angles are sixteenths of a degree.
    painter->drawArc(ring, 90 * 16, -270 * 16);
}

} // namespace orv
