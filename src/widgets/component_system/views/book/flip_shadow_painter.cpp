/*
 * Paints the shadows of a page turn from three values: the turn's progress, its direction and the
 * book's width. lift() turns progress into a strength that peaks mid-turn. paint() scales both
 * gutter gradients by that strength, then adds the band that castShadowBand() places beside the
 * sheet's outer edge. shouldRepaint() compares the same three values.
 */
#include "widgets/component_system/views/book/flip_shadow_painter.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {

namespace {

constexpr double kGradientEnd = 0.64;
constexpr double kCastFrom = 0.42;

QColor black(double opacity)
{
    return QColor::fromRgbF(0, 0, 0, float(std::clamp(opacity, 0.0, 1.0)));
}

} // namespace

double FlipShadowPainter::lift() const
{
    // Peaks at mid-turn: progress 0.5 gives 1, 0.25 gives about 0.71, and 0 or 1 give 0, so the
    // shadows fade in and out with the sheet.
    return std::clamp(std::sin(m_progress * std::numbers::pi), 0.0, 1.0);
}

bool FlipShadowPainter::shouldRepaint(const FlipShadowPainter &previous) const
{
    return previous.m_progress != m_progress || previous.m_forward != m_forward || previous.m_width != m_width;
}

void FlipShadowPainter::drawGradient(QPainter &painter, const QRectF &rect, Qt::Edge begin, const QColor &from,
                                     const QColor &to)
{
    QPointF start;
    QPointF end;
    switch (begin) {
    case Qt::LeftEdge: start = QPointF(rect.left(), rect.center().y()); end = QPointF(rect.right(), rect.center().y()); break;
    case Qt::RightEdge: start = QPointF(rect.right(), rect.center().y()); end = QPointF(rect.left(), rect.center().y()); break;
    case Qt::TopEdge: start = QPointF(rect.center().x(), rect.top()); end = QPointF(rect.center().x(), rect.bottom()); break;
    case Qt::BottomEdge: start = QPointF(rect.center().x(), rect.bottom()); end = QPointF(rect.center().x(), rect.top()); break;
    }
    QLinearGradient gradient(start, end);
    gradient.setColorAt(0, from);
    gradient.setColorAt(kGradientEnd, to);
    // Past the last stop the gradient keeps its end colour: when that is transparent only the
    // part up to the stop paints anything, which spares a third of the fill on every frame.
    QRectF filled = rect;
    if (to.alpha() == 0) {
        // Example: a left-edge rect from x 0 to 100 stops at x 64, so only 0..64 is filled.
        const QPointF stop = start + (end - start) * kGradientEnd;
        switch (begin) {
        case Qt::LeftEdge: filled.setRight(stop.x()); break;
        case Qt::RightEdge: filled.setLeft(stop.x()); break;
        case Qt::TopEdge: filled.setBottom(stop.y()); break;
        case Qt::BottomEdge: filled.setTop(stop.y()); break;
        }
    }
    painter.fillRect(filled, gradient);
}

QRectF FlipShadowPainter::castShadowBand(double height) const
{
    if (!(m_progress > kCastFrom) || !(m_width > 0))
        return {};
    const double m = m_width / 2;
    // c is the sheet's outer edge measured from the spine: half the width at the start, zero at
    // mid-turn, minus half the width at the end.
    const double c = std::cos(m_progress * std::numbers::pi) * m;
    double left = 0;
    double right = 0;
    if (m_forward) {
        const double e = m + c;
        // Going forward, the edge lies left of the spine only once c turns negative, which happens
        // past mid-turn.
        if (e >= m)
            return {};
        // The band reaches 42 beyond the edge and 10 back over the sheet, clipped to the left
        // half. For example, width 400 at progress 0.75 gives m 200, c about -141, e about 59, and
        // a band from about 17 to 69.
        left = std::max(e - 42, 0.0);
        right = std::min(m, e + 10);
    } else {
        const double e = m - c;
        if (e <= m)
            return {};
        left = std::max(m, e - 10);
        right = std::min(m_width, e + 42);
    }
    if (!(right > left))
        return {};
    return QRectF(left, 0, right - left, height);
}

void FlipShadowPainter::paint(QPainter &painter, const QSizeF &size) const
{
    if (!(size.width() > 0) || !(size.height() > 0) || !(m_width > 0))
        return;
    const double s = lift();
    if (s <= 0)
        return; // a book at rest casts nothing
    const double m = m_width / 2;
    const double h = size.height();
    drawGradient(painter, QRectF(0, 0, m, h), Qt::RightEdge, black(0.34 * s), Qt::transparent);
    drawGradient(painter, QRectF(m, 0, m, h), Qt::LeftEdge, black(0.30 * s), Qt::transparent);
    const QRectF band = castShadowBand(h);
    if (band.isEmpty())
        return;
    QLinearGradient gradient(band.topLeft(), band.topRight());
    gradient.setColorAt(0, Qt::transparent);
    gradient.setColorAt(0.5, black(0.36 * s));
    gradient.setColorAt(1, Qt::transparent);
    painter.fillRect(band, gradient);
}

} // namespace orv
