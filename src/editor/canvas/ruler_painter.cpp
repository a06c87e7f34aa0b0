/*
 * Draws one ruler strip as a scene item that takes no input. Ticks run along the length every
 * kStep units, and those at multiples of kLabelStep are longer and carry a number. labels gives
 * the same numbered positions without drawing.
 */
#include "editor/canvas/ruler_painter.h"

#include <QPainter>

#include <cmath>

namespace orv {

RulerPainter::RulerPainter(bool horizontal, double length, const QColor &color, QGraphicsItem *parent)
    : QGraphicsItem(parent), m_horizontal(horizontal), m_length(length), m_color(color)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setCacheMode(DeviceCoordinateCache);
}

void RulerPainter::setLength(double length)
{
    if (length == m_length)
        return;
    prepareGeometryChange();
    m_length = length;
}

void RulerPainter::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QList<int> RulerPainter::labels(double length)
{
    QList<int> found;
    // For example, length 120 gives 0, 50, 100.
    for (double p = 0; p <= length; p += kLabelStep)
        found.append(int(p));
    return found;
}

QRectF RulerPainter::boundingRect() const
{
    // The -1 covers half of the 1-unit pen at position 0. The extra 40 along the length leaves
    // room past the end for the text of the last labels.
    return m_horizontal ? QRectF(-1, 0, m_length + 40, kThickness) : QRectF(0, -1, kThickness, m_length + 40);
}

void RulerPainter::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(QPen(m_color, 1));
    QFont font = painter->font();
    font.setPixelSize(kLabelPixelSize);
    painter->setFont(font);
    for (double p = 0; p <= m_length; p += kStep) {
        // p grows by whole tens, which doubles hold exactly, so fmod gives exactly zero at each
        // multiple of 50.
        const bool labelled = std::fmod(p, kLabelStep) == 0;
        const double tick = labelled ? kLongTick : kShortTick;
        if (m_horizontal)
            painter->drawLine(QLineF(p, kThickness, p, kThickness - tick));
        else
            painter->drawLine(QLineF(kThickness, p, kThickness - tick, p));
        if (!labelled)
            continue;
        const QString text = QString::number(int(p));
        // For example, a horizontal label at 50 sits in the 40×12 box at (52, 2).
        const QPointF corner = m_horizontal ? QPointF(p + 2, kThickness - 16) : QPointF(kThickness - 16, p + 2);
        painter->drawText(QRectF(corner, QSizeF(40, 12)), Qt::AlignLeft | Qt::AlignTop, text);
    }
}

} // namespace orv
