/*
 * Splits one table line into equal-width cells, each with its text flattened to one line and cut
 * with an ellipsis to fit inside its padding.
 */
#include "widgets/component_system/views/data/table_view_state.h"

#include <QFontMetricsF>

#include <algorithm>

namespace orv {

namespace {
constexpr double kCellPaddingX = 8;
}

QList<TableViewState::Cell> TableViewState::buildRow(const QStringList &cells, const QFont &font, const QRectF &line)
{
    QList<Cell> row;
    if (cells.isEmpty())
        return row;
    const QFontMetricsF metrics(font);
    // Example: a 300-wide line with 3 cells gives boxes at x 0, 100 and 200, each text fitting 100
    // - 16 = 84 units; max(0) keeps narrow cells from a negative width.
    const double width = line.width() / double(cells.size());
    row.reserve(cells.size());
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QRectF rect(line.left() + width * double(i), line.top(), width, line.height());
        QString text = cells[i];
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        row.append({rect, metrics.elidedText(text, Qt::ElideRight, std::max(0.0, width - 2 * kCellPaddingX))});
    }
    return row;
}

} // namespace orv
