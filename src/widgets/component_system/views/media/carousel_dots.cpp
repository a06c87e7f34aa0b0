/*
 * Paints the carousel dots by first summing each dot's width plus a gap of 6 to centre the row,
 * then drawing each rounded bar with half the gap on its left.
 */
#include "widgets/component_system/views/media/carousel_dots.h"

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace orv {

void paintCarouselDots(QPainter &painter, double centreX, double bottom, int count, int shown)
{
    double width = 0;
    for (int i = 0; i < count; ++i)
        width += (i == shown ? 18 : 8) + 6;
    double x = centreX - width / 2;
    for (int i = 0; i < count; ++i) {
        const double w = i == shown ? 18 : 8;
        painter.setBrush(i == shown ? QColor(Qt::white) : QColor(255, 255, 255, 138));
        painter.drawRoundedRect(QRectF(x + 3, bottom - 8, w, 8), 4, 4);
        x += w + 6;
    }
}

} // namespace orv
