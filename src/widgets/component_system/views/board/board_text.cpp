/*
 * Wraps, cuts, measures and draws short texts for the board views. lines does the wrapping and
 * cutting. height, naturalWidth and paint each call it again, so they always match the drawn lines
 * but repeat the layout on every call.
 */
#include "widgets/component_system/views/board/board_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace orv {

namespace {

// The step between lines, at least one pixel. For example, pixel size 14 at 1.2 gives 16.8.
double lineStep(const BoardText &text)
{
    return std::max(1.0, double(text.font.pixelSize()) * text.lineHeight);
}

} // namespace

QStringList BoardText::lines(double width) const
{
    QStringList out;
    if (text.isEmpty())
        return out;
    // Widths below 1 are treated as 1, so layout and eliding still get a usable width.
    const double wrap = std::max(1.0, width);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QPair<int, int>> spans;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wrap);
        spans.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    const int shown = maxLines > 0 ? std::min<int>(maxLines, int(spans.size())) : int(spans.size());
    for (int i = 0; i < shown; ++i) {
        QString piece = text.mid(spans[i].first, spans[i].second);
        // A line that ends at a hard break carries the newline, which is dropped here.
        if (piece.endsWith(QLatin1Char('\n')))
            piece.chop(1);
        if (i == shown - 1 && shown < spans.size()) {
            // The rest of the text goes into the last line, cut with an ellipsis.
            const QString rest = text.mid(spans[i].first).simplified();
            piece = QFontMetricsF(font).elidedText(rest, Qt::ElideRight, wrap);
        }
        out << piece.trimmed();
    }
    return out;
}

double BoardText::height(double width) const
{
    return lines(width).size() * lineStep(*this);
}

double BoardText::naturalWidth(double width) const
{
    double widest = 0;
    const QFontMetricsF metrics(font);
    for (const QString &line : lines(width))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // Never reported wider than the given width.
    return std::min(widest, width);
}

void BoardText::paint(QPainter &painter, const QRectF &box, const QColor &color) const
{
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    const double step = lineStep(*this);
    double y = box.top();
    for (const QString &line : lines(box.width())) {
        // Each line gets a row one step tall, is centred vertically in it, and is aligned
        // horizontally by align.
        painter.drawText(QRectF(box.left(), y, box.width(), step), int(align | Qt::AlignVCenter), line);
        y += step;
    }
    painter.restore();
}

} // namespace orv
