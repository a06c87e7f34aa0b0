#pragma once

#include <QColor>
#include <QGraphicsItem>

namespace orv {

// A ruler strip along the page's top (horizontal) or left edge, in design units: a tick
// every 10 units, 12 units long and labelled at multiples of 50, else 7. Takes no input.
class RulerPainter : public QGraphicsItem
{
public:
    static constexpr double kThickness = 18;
    static constexpr double kStep = 10;
    static constexpr double kLabelStep = 50;
    static constexpr double kLongTick = 12;
    static constexpr double kShortTick = 7;
    static constexpr int kLabelPixelSize = 9;

    RulerPainter(bool horizontal, double length, const QColor &color, QGraphicsItem *parent = nullptr);

    bool isHorizontal() const { return m_horizontal; }
    void setLength(double length);
    void setColor(const QColor &color);
    // The labelled positions, in order.
    static QList<int> labels(double length);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    bool m_horizontal;
    double m_length;
    QColor m_color;
};

} // namespace orv
