/*
 * Draws the page grid as a scene item that takes no input, with lines from 0 every kSpacing units
 * along each axis. The page size sets both the extent of the lines and the bounding rect.
 */
#include "editor/canvas/grid_painter.h"

#include <QPainter>

namespace orv {

GridPainter::GridPainter(const QSizeF &pageSize, const QColor &color, QGraphicsItem *parent)
    : QGraphicsItem(parent), m_size(pageSize), m_color(color)
{
    // The painting is kept as a pixmap at device resolution, so a pan reuses it instead of drawing
    // the lines again.
    setAcceptedMouseButtons(Qt::NoButton);
    setCacheMode(DeviceCoordinateCache);
}

void GridPainter::setPageSize(const QSizeF &size)
{
    if (size == m_size)
        return;
    // This call must come before the size changes, because boundingRect is computed from the size.
    prepareGeometryChange();
    m_size = size;
}

void GridPainter::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QList<double> GridPainter::linePositions(double length)
{
    QList<double> positions;
    // The far edge is included. For example, length 50 gives 0, 24, 48, and length 48 also ends at
    // 48.
    for (double p = 0; p <= length; p += kSpacing)
        positions.append(p);
    return positions;
}

QRectF GridPainter::boundingRect() const
{
    const double half = kLineWidth / 2;
    return QRectF(QPointF(), m_size).adjusted(-half, -half, half, half);
}

void GridPainter::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(QPen(m_color, kLineWidth));
    QVector<QLineF> lines;
    for (double x : linePositions(m_size.width()))
        lines.append(QLineF(x, 0, x, m_size.height()));
    for (double y : linePositions(m_size.height()))
        lines.append(QLineF(0, y, m_size.width(), y));
    painter->drawLines(lines);
}

} // namespace orv
