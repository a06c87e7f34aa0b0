/*
 * Computes and paints the dial of the circular gauge styles with QPainter. forStyle fixes, per
 * style, where the centre sits, how large the radius may be and which arc is swept. geometry turns
 * those factors into a centre, stroke and radius for a body size. paint then draws, in this order,
 * the track, the progress arc, ticks, needle and end labels, all in body-local coordinates.
 */
#include "widgets/component_system/views/data/gauge_painter.h"

#include "core/ui/argb_color.h"
#include "widgets/component_system/text_style.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {

namespace {

constexpr double kPi = std::numbers::pi;

QPointF pointAt(const QPointF &centre, double radius, double angle)
{
    // Angles are radians with y pointing down, so growing angles turn clockwise on screen.
    return centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
}

// An arc about the centre from start over sweep, clockwise on screen; Qt counts degrees
// counter-clockwise.
QPainterPath arcPath(const QPointF &centre, double radius, double start, double sweep)
{
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    // Radians are converted to degrees and negated for Qt; for the semicircle, start π becomes
    // -180° (the left point) and sweep π becomes -180°, running clockwise over the top to the
    // right point.
    path.arcMoveTo(box, -start * 180 / kPi);
    path.arcTo(box, -start * 180 / kPi, -sweep * 180 / kPi);
    return path;
}

QPen roundPen(const QColor &color, double width)
{
    // Round caps give the arcs and the needle rounded ends.
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

GaugePainter GaugePainter::forStyle(GaugeStyle style)
{
    GaugePainter p;
    switch (style) {
    case GaugeStyle::semicircle:
        // The centre sits at 70% of the height because only the upper half of the circle is drawn.
        p.centreHeightFactor = 0.7;
        p.radiusFactor = 0.46;
        p.startAngle = kPi;
        p.sweepAngle = kPi;
        p.needle = true;
        p.minLabelAngle = kPi;
        p.maxLabelAngle = 2 * kPi;
        break;
    case GaugeStyle::ring:
        p.centreHeightFactor = 0.5;
        p.radiusFactor = 0.42;
        // The ring starts at the top and runs a full turn.
        p.startAngle = -kPi / 2;
        p.sweepAngle = 2 * kPi;
        p.needle = false;
        p.minLabelAngle = 3 * kPi / 4;
        p.maxLabelAngle = kPi / 4;
        break;
    default:
        p.centreHeightFactor = 0.62;
        p.radiusFactor = 0.42;
        // The default arc spans 270° from lower left to lower right, leaving the bottom quarter
        // open.
        p.startAngle = 3 * kPi / 4;
        p.sweepAngle = 3 * kPi / 2;
        p.needle = true;
        p.minLabelAngle = 3 * kPi / 4;
        p.maxLabelAngle = 3 * kPi / 4 + 3 * kPi / 2;
        break;
    }
    return p;
}

GaugeArcGeometry GaugePainter::geometry(const QSizeF &body) const
{
    const double w = body.width();
    const double h = body.height();
    GaugeArcGeometry g;
    g.centre = QPointF(w / 2, centreHeightFactor * h);
    g.stroke = std::clamp(std::min(w, h) * 0.08, 8.0, 20.0);
    // Subtracting half the stroke keeps the stroke's outer edge within the limit; a 200×160
    // semicircle body gives stroke 160 × 0.08 = 12.8, radius min(100 - 20, 160 × 0.46) - 6.4 =
    // 67.2 and centre (100, 112).
    g.radius = std::min(w / 2 - 20, h * radiusFactor) - g.stroke / 2;
    return g;
}

void GaugePainter::paint(QPainter &painter, const QRectF &body) const
{
    const GaugeArcGeometry arc = geometry(body.size());
    // A body too small for a positive radius draws nothing at all.
    if (arc.radius <= 0)
        return;
    painter.save();
    // The translation lets the body-local geometry land inside the body.
    painter.translate(body.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);

    painter.setPen(roundPen(trackColor, arc.stroke));
    painter.drawPath(arcPath(arc.centre, arc.radius, startAngle, sweepAngle));
    if (fraction > 0) {
        painter.setPen(roundPen(progressColor, arc.stroke));
        painter.drawPath(arcPath(arc.centre, arc.radius, startAngle, sweepAngle * fraction));
    }

    if (ticks) {
        painter.setPen(roundPen(withAlpha(textColor, 0.35), 2));
        // Ticks end 2 pixels inside the stroke's outer edge and reach inward by 0.8 times the
        // stroke, kept to 6..12 pixels.
        const double outer = arc.radius + arc.stroke / 2 - 2;
        const double length = std::clamp(arc.stroke * 0.8, 6.0, 12.0);
        // Nine ticks split the sweep into eight equal steps; on the ring the first and last fall
        // on the same point.
        for (int i = 0; i <= 8; ++i) {
            const double angle = startAngle + sweepAngle * i / 8;
            painter.drawLine(pointAt(arc.centre, outer, angle), pointAt(arc.centre, outer - length, angle));
        }
    }

    if (needle) {
        painter.setPen(roundPen(progressColor, 3));
        const double angle = startAngle + sweepAngle * fraction;
        // The needle stops 4 pixels short of the stroke's inner edge, and a hub of radius 5 covers
        // its base.
        painter.drawLine(arc.centre, pointAt(arc.centre, arc.radius - arc.stroke / 2 - 4, angle));
        painter.setPen(Qt::NoPen);
        painter.setBrush(progressColor);
        painter.drawEllipse(arc.centre, 5, 5);
    }

    if (labels) {
        paintLabel(painter, arc, minLabelAngle, minText);
        paintLabel(painter, arc, maxLabelAngle, maxText);
    }
    painter.restore();
}

void GaugePainter::paintLabel(QPainter &painter, const GaugeArcGeometry &arc, double angle,
                              const QString &text) const
{
    const QFont font = componentFont({}, 11, QFont::Normal);
    const QFontMetricsF metrics(font);
    const QPointF at = pointAt(arc.centre, arc.radius - 10, angle);
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
    painter.setFont(font);
    painter.setPen(withAlpha(textColor, 0.65));
    painter.drawText(QRectF(at - QPointF(size.width() / 2, size.height() / 2), size), Qt::AlignCenter, text);
}

} // namespace orv
