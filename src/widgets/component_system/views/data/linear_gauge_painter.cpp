/*
 * Paints the linear gauge bar with QPainter: a track, a progress fill over fraction times the
 * width, and optional 1-pixel tick lines.
 */
#include "widgets/component_system/views/data/linear_gauge_painter.h"

#include <QPainter>

namespace orv {

void LinearGaugePainter::paint(QPainter &painter, const QRectF &bar) const
{
    // Half the height as corner radius turns both ends into semicircles.
    const double radius = bar.height() / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(bar, radius, radius);
    if (fraction > 0) {
        painter.setBrush(progressColor);
        painter.drawRoundedRect(QRectF(bar.topLeft(), QSizeF(bar.width() * fraction, bar.height())), radius, radius);
    }
    if (ticks) {
        // Ticks are drawn without antialiasing so the 1-pixel lines stay sharp; they cross both
        // track and fill.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(tickColor, 1));
        for (int i = 1; i <= 9; ++i) {
            const double x = bar.left() + bar.width() * i / 10;
            painter.drawLine(QPointF(x, bar.top()), QPointF(x, bar.bottom()));
        }
    }
    painter.restore();
}

} // namespace orv
