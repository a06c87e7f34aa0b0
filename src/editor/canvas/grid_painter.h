#pragma once

#include <QColor>
#include <QGraphicsItem>

namespace orv {

// The canvas grid over the page: lines 0.5 units wide every 24 units, the last ones on the
// page's far edges when they fall on a multiple. Takes no input.
class GridPainter : public QGraphicsItem
{
public:
    static constexpr double kSpacing = 24;
    static constexpr double kLineWidth = 0.5;

    GridPainter(const QSizeF &pageSize, const QColor &color, QGraphicsItem *parent = nullptr);

    void setPageSize(const QSizeF &size);
    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    // The positions of the vertical (x) or horizontal (y) lines.
    static QList<double> linePositions(double length);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QSizeF m_size;
    QColor m_color;
};

} // namespace orv
