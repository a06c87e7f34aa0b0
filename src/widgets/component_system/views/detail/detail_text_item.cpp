/*
 * Lays out and paints one paragraph of styled runs through a cached QTextLayout. The constructor
 * joins the runs into one string and records one format range per run. layOut wraps that string to
 * a width and gives each line a box of lineHeight times the largest font pixel size on it, with
 * the glyphs centred in the box. It remembers the width, so repeat calls at the same width reuse
 * the lines. heightForWidth, lines and paint all go through layOut, so whichever of them runs last
 * decides the laid-out width.
 */
#include "widgets/component_system/views/detail/detail_text_item.h"
#include "widgets/component_system/text_style.h"

#include <QPainter>
#include <QTextLine>

#include <cmath>

namespace orv {

namespace {

// The weight is clamped to 100..900, so a style weight of 1000 becomes 900 and one of 50 becomes
// 100.
QFont runFont(const DetailTextStyle &style)
{
    QFont font = componentFont(QString(), style.fontSize, QFont::Weight(std::clamp(style.weight, 100, 900)),
                               style.italic);
    font.setUnderline(style.underline);
    return font;
}

} // namespace

DetailTextItem::DetailTextItem(QList<DetailTextRun> runs, Qt::Alignment lineAlignment, double lineHeight,
                               QGraphicsItem *parent)
    : ComponentView(parent), m_runs(std::move(runs)), m_alignment(lineAlignment), m_lineHeight(lineHeight)
{
    for (const DetailTextRun &run : m_runs) {
        QTextCharFormat format;
        format.setFont(runFont(run.style));
        format.setForeground(run.style.color);
        // Each range starts at the text's length before its run is appended, so the ranges are
        // contiguous: runs "ab" and "cde" give (0, 2) and (2, 3).
        m_formats.append({int(m_text.size()), int(run.text.size()), format});
        m_text += run.text;
    }
    // Line breaks of the stored text break lines in the layout too (same length).
    m_text.replace(u'\n', QChar::LineSeparator);
    m_layout.setText(m_text);
    // The layout's own font is the first run's, which layOut falls back to for a line whose ranges
    // report no pixel size.
    m_layout.setFont(m_runs.isEmpty() ? QFont() : runFont(m_runs.first().style));
    m_layout.setFormats(m_formats);
    QTextOption option(m_alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
}

QString DetailTextItem::plainText() const
{
    QString text;
    for (const DetailTextRun &run : m_runs)
        text += run.text;
    return text;
}

void DetailTextItem::layOut(double width) const
{
    // m_laidOutWidth starts at -1, so the first call always lays out.
    if (width == m_laidOutWidth)
        return;
    m_laidOutWidth = width;
    m_layout.clearLayout();
    m_layout.beginLayout();
    double y = 0;
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(std::max(1.0, width));
        double largest = 0;
        const int start = line.textStart();
        // A line of zero length is treated as one character long, so it still overlaps the range
        // it sits in.
        const int end = start + std::max(1, line.textLength());
        for (const QTextLayout::FormatRange &range : m_formats) {
            // A range counts when it overlaps [start, end): a line over 10..20 picks up runs at
            // 5..12 and 18..25 but not one at 20..30.
            if (range.start < end && range.start + range.length > start)
                largest = std::max(largest, double(range.format.font().pixelSize()));
        }
        if (largest <= 0)
            largest = m_layout.font().pixelSize();
        const double box = largest * m_lineHeight;
        // With a largest font of 16 px and lineHeight 1.5 the box is 24 px, and a 19 px high line
        // starts 2.5 px below the box top.
        line.setPosition(QPointF(0, y + (box - line.height()) / 2));
        y += box;
    }
    m_layout.endLayout();
    m_height = y;
}

double DetailTextItem::heightForWidth(double width) const
{
    if (m_text.isEmpty())
        return 0;
    layOut(width);
    return m_height;
}

QList<std::pair<QString, QRectF>> DetailTextItem::lines() const
{
    layOut(size().width());
    QList<std::pair<QString, QRectF>> lines;
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        lines.append({m_text.mid(line.textStart(), line.textLength()), line.naturalTextRect()});
    }
    return lines;
}

void DetailTextItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_text.isEmpty())
        return;
    layOut(size().width());
    m_layout.draw(painter, QPointF());
}

} // namespace orv
