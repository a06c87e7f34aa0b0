/*
 * Places chips left to right and starts a new line when the next chip would pass the width. layout
 * works out every box, and both height and paint call it with the same width, so the chips painted
 * always fit the measured height.
 */
#include "widgets/component_system/views/board/info_chip_flow.h"

#include "widgets/component_system/text_style.h"

#include <QFontMetricsF>
#include <QPainter>

namespace orv {

namespace {
constexpr double kIcon = 13;
constexpr double kIconGap = 3;
} // namespace

double InfoChipFlow::chipHeight() const
{
    // A chip is as tall as the font's line height, but never shorter than the 13-pixel icon.
    return std::max(kIcon, QFontMetricsF(componentFont(QString(), m_style.fontSize, QFont::Normal)).height());
}

QList<QRectF> InfoChipFlow::layout(double width) const
{
    QList<QRectF> boxes;
    const QFontMetricsF metrics(componentFont(QString(), m_style.fontSize, QFont::Normal));
    const double height = chipHeight();
    double x = 0, y = 0;
    for (const Chip &chip : m_chips) {
        const double chipWidth =
            kIcon + kIconGap + std::min(m_style.maxTextWidth, metrics.horizontalAdvance(chip.text) + 1);
        // A chip wraps only if it is not first on its line, so a chip wider than the flow sits
        // alone and its box is cut to the width.
        if (x > 0 && x + chipWidth > width) {
            x = 0;
            y += height + m_style.runSpacing;
        }
        boxes << QRectF(x, y, std::min(chipWidth, width), height);
        x += chipWidth + m_style.spacing;
    }
    return boxes;
}

double InfoChipFlow::height(double width) const
{
    const QList<QRectF> boxes = layout(width);
    // The flow's height is the bottom of the last box, or 0 when there are no chips.
    return boxes.isEmpty() ? 0 : boxes.last().bottom();
}

void InfoChipFlow::paint(QPainter &painter, const QPointF &topLeft, double width) const
{
    const QFont font = componentFont(QString(), m_style.fontSize, QFont::Normal);
    const QFontMetricsF metrics(font);
    const QList<QRectF> boxes = layout(width);
    painter.save();
    painter.setFont(font);
    for (int i = 0; i < m_chips.size(); ++i) {
        const QRectF box = boxes[i].translated(topLeft);
        paintAppIcon(painter, QRectF(box.left(), box.top(), kIcon, box.height()), m_chips[i].icon, kIcon,
                     QColor(0, 0, 0, 115));
        const QRectF text = box.adjusted(kIcon + kIconGap, 0, 0, 0);
        painter.setPen(QColor(0, 0, 0, 222));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(m_chips[i].text, Qt::ElideRight, text.width()));
    }
    painter.restore();
}

} // namespace orv
