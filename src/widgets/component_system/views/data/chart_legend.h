#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

namespace orv {

// The legend of a chart: one entry per label (a 10 x 10 swatch, a gap of 4, the label),
// flowing in lines with 12 between entries and 4 between lines and 2 above and below.
// An entry wider than the room is cut with an ellipsis.
class ChartLegend
{
public:
    struct Entry
    {
        QColor color;
        QString label;
    };

    static constexpr double kSwatch = 10;
    static constexpr double kEntrySpacing = 12;
    static constexpr double kLineSpacing = 4;
    static constexpr double kPaddingY = 2;

    ChartLegend() = default;
    explicit ChartLegend(QList<Entry> entries);

    const QList<Entry> &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }

    // The width of the widest entry on a line of its own.
    double widestEntry() const;
    // Lays the entries out in the width; returns the height taken (padding included).
    double layout(double width);
    // Each entry's box after layout, relative to the legend's top-left.
    const QList<QRectF> &entryRects() const { return m_rects; }
    void paint(QPainter &painter, const QPointF &topLeft) const;

private:
    QList<Entry> m_entries;
    // Each label's natural width, measured once.
    QList<double> m_labelWidths;
    QList<QRectF> m_rects;
    // The labels as drawn after layout, cut to their boxes.
    QStringList m_shownLabels;
};

} // namespace orv
