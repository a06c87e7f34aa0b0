#include "widgets/component_system/views/book/flip_shadow_painter.h"

#include <QHash>
#include <QImage>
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

// One row of a gutter at full lift, `pixels` wide: black fading linearly from `opacity` at
// the spine (the row's left end unless `spineRight`) to nothing at its other end. Kept per
// width: a turning book draws the same rows on every frame.
QImage gutterRow(int pixels, double opacity, bool spineRight)
{
    static QHash<qint64, QImage> rows;
    const qint64 key = (qint64(pixels) << 32) | (qint64(std::lround(opacity * 1000)) << 1) | (spineRight ? 1 : 0);
    if (const auto found = rows.constFind(key); found != rows.cend())
        return *found;
    if (rows.size() >= 16)
        rows.clear(); // a few book sizes at a time
    QImage row(pixels, 1, QImage::Format_ARGB32_Premultiplied);
    auto *line = reinterpret_cast<QRgb *>(row.scanLine(0));
    for (int x = 0; x < pixels; ++x) {
        // Sampled at the pixel's centre, as the gradient fill does.
        const double fromSpine = spineRight ? pixels - x - 0.5 : x + 0.5;
        const double alpha = opacity * std::clamp(1 - fromSpine / pixels, 0.0, 1.0);
        line[x] = qPremultiply(qRgba(0, 0, 0, int(std::lround(alpha * 255))));
    }
    rows.insert(key, row);
    return row;
}

// A gutter: from the spine at `spineX` a third of the book wide (0.64 of the half) towards
// `outerX`, at `opacity` times the lift. Upright on the device it is a cached row stretched
// down the page (a plain copy of pixels per row instead of a gradient per pixel).
void drawGutter(QPainter &painter, double spineX, double outerX, double height, double opacity, double lift)
{
    const double endX = spineX + (outerX - spineX) * kGradientEnd;
    const QRectF filled(QPointF(std::min(spineX, endX), 0), QPointF(std::max(spineX, endX), height));
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale) {
        FlipShadowPainter::drawGradient(painter, QRectF(QPointF(std::min(spineX, outerX), 0),
                                                        QPointF(std::max(spineX, outerX), height)),
                                        spineX < outerX ? Qt::LeftEdge : Qt::RightEdge, black(opacity * lift),
                                        Qt::transparent);
        return;
    }
    const QRect pixels = device.mapRect(filled).toAlignedRect();
    if (pixels.isEmpty())
        return;
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setOpacity(painter.opacity() * lift);
    painter.drawImage(pixels, gutterRow(pixels.width(), opacity, spineX > outerX));
    painter.restore();
}

} // namespace

double FlipShadowPainter::lift() const
{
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
    const double c = std::cos(m_progress * std::numbers::pi) * m;
    double left = 0;
    double right = 0;
    if (m_forward) {
        const double e = m + c;
        if (e >= m)
            return {};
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
    drawGutter(painter, m, 0, h, 0.34, s);
    drawGutter(painter, m, m_width, h, 0.30, s);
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
