/*
 * Measures, lays out and draws the chart legend. The constructor measures label widths once.
 * layout() flows the entries into lines for a given width and stores each box and its label as
 * drawn. paint() draws only from that stored state, so layout() must run before paint() for
 * anything to appear. Measuring and drawing use the same font from legendFont(), so the boxes fit
 * the text.
 */
#include "widgets/component_system/views/data/chart_legend.h"

#include "widgets/component_system/text_style.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace orv {

namespace {

constexpr double kSwatchGap = 4;

QFont legendFont()
{
    return componentFont({}, 11, QFont::Normal);
}

} // namespace

ChartLegend::ChartLegend(QList<Entry> entries) : m_entries(std::move(entries))
{
    const QFontMetricsF metrics(legendFont());
    for (const Entry &e : m_entries)
        m_labelWidths.append(metrics.horizontalAdvance(e.label));
}

double ChartLegend::widestEntry() const
{
    double widest = 0;
    for (double w : m_labelWidths)
        widest = std::max(widest, kSwatch + kSwatchGap + w);
    return widest;
}

double ChartLegend::layout(double width)
{
    m_rects.clear();
    m_shownLabels.clear();
    if (m_entries.isEmpty())
        return 0;
    const QFontMetricsF metrics(legendFont());
    // A line is as tall as the swatch or the font, whichever is larger.
    const double lineHeight = std::max(kSwatch, metrics.height());
    double x = 0;
    double y = kPaddingY;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const double natural = kSwatch + kSwatchGap + m_labelWidths[i];
        // An entry is never wider than the legend, and a negative width is treated as zero.
        const double w = std::min(natural, std::max(0.0, width));
        // Example: for width 60 and a label 80 wide, natural is 94 and w is 60, so the label is
        // elided to 46.
        m_shownLabels.append(w < natural ? metrics.elidedText(m_entries[i].label, Qt::ElideRight,
                                                              std::max(0.0, w - kSwatch - kSwatchGap))
                                         : m_entries[i].label);
        // Wrapping only when something is already on the line keeps an over-wide first entry on
        // its own line instead of leaving an empty one above it.
        if (x > 0 && x + w > width) {
            x = 0;
            y += lineHeight + kLineSpacing;
        }
        m_rects.append(QRectF(x, y, w, lineHeight));
        x += w + kEntrySpacing;
    }
    // The height runs from the top padding through the last line, plus the bottom padding.
    return y + lineHeight + kPaddingY;
}

void ChartLegend::paint(QPainter &painter, const QPointF &topLeft) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(legendFont());
    // Loops over the boxes, not the entries, so a legend that has not been laid out draws nothing.
    for (qsizetype i = 0; i < m_rects.size(); ++i) {
        const QRectF box = m_rects[i].translated(topLeft);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_entries[i].color);
        painter.drawRoundedRect(QRectF(box.left(), box.center().y() - kSwatch / 2, kSwatch, kSwatch), 2, 2);
        const QRectF text(box.left() + kSwatch + kSwatchGap, box.top(), box.width() - kSwatch - kSwatchGap, box.height());
        painter.setPen(QColor::fromRgba(0xB3FFFFFF));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, m_shownLabels[i]);
    }
    painter.restore();
}

} // namespace orv
