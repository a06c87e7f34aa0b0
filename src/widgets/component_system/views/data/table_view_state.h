#pragma once

#include "widgets/component_system/auto_scroll_state.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QStringList>

namespace orv {

// The scroll position of a table's rows and the 50 ms timer that moves it by itself.
class TableViewState : public AutoScrollState
{
    Q_OBJECT
public:
    struct Cell
    {
        QRectF rect;
        QString text; // cut with an ellipsis to fit
    };

    using AutoScrollState::AutoScrollState;

    // One line of the cells in the box, the width shared equally; each text on one line
    // with 8 units of space left and right, cut with an ellipsis.
    static QList<Cell> buildRow(const QStringList &cells, const QFont &font, const QRectF &line);
};

} // namespace orv
