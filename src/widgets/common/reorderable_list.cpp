/*
 * Keeps the rows in a zero-spaced vertical layout that ends in a stretch, so the rows pack to the
 * top, and uses a 2-pixel highlight line as the drop marker. Each drag handle is tagged with its
 * row through a dynamic property and filtered by the list. A left press records the dragged row,
 * and mouse moves compute the drop index from row centres and place the marker. The release clears
 * the drag state and reports the move through onReorder.
 */
#include "widgets/common/reorderable_list.h"

#include "core/debug_print.h"

#include <QFrame>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace orv {

namespace {
const char *const kRowProperty = "orvReorderRow";
}

ReorderableList::ReorderableList(QWidget *parent) : QWidget(parent)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The stretch stays last; rows are inserted at indices 0..n-1 before it.
    m_column->addStretch(1);
    m_indicator = new QFrame(this);
    m_indicator->setObjectName(QStringLiteral("reorderIndicator"));
    m_indicator->setFixedHeight(2);
    m_indicator->setAutoFillBackground(true);
    m_indicator->setBackgroundRole(QPalette::Highlight);
    m_indicator->hide();
}

void ReorderableList::setRows(const QList<QWidget *> &rows)
{
    // The same rows in the same order: the layout stays as it is.
    if (rows == m_rows)
        return;
    for (QWidget *row : std::as_const(m_rows)) {
        // Every old row leaves the layout before the new list is inserted, so kept rows that were
        // reordered land at their new index.
        m_column->removeWidget(row);
        if (!rows.contains(row))
            row->hide();
    }
    m_rows = rows;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        QWidget *row = m_rows[i];
        if (row->parentWidget() != this)
            row->setParent(this);
        m_column->insertWidget(int(i), row);
        row->show();
    }
}

void ReorderableList::setDragHandle(QWidget *row, QWidget *handle)
{
    handle->setProperty(kRowProperty, QVariant::fromValue(static_cast<QObject *>(row)));
    handle->setCursor(Qt::OpenHandCursor);
    handle->installEventFilter(this);
}

int ReorderableList::dropIndexAt(int y) const
{
    int index = 0;
    for (QWidget *row : m_rows) {
        // Counts the rows whose centre lies at or above y. With three 40-pixel rows starting at 0
        // (centres 20, 60 and 100), y=70 gives 2, which is between the second and third row.
        if (y >= row->geometry().center().y())
            ++index;
    }
    return index;
}

void ReorderableList::showIndicator(int dropIndex)
{
    if (dropIndex < 0 || m_rows.isEmpty()) {
        m_indicator->hide();
        return;
    }
    // Past the last row, the marker sits just below that row's bottom edge. Otherwise it sits at
    // the top of the row the drop lands before, moved up one pixel to straddle the boundary.
    const int y = dropIndex < m_rows.size() ? m_rows[dropIndex]->y() : m_rows.last()->geometry().bottom() + 1;
    m_indicator->setGeometry(0, std::max(0, y - 1), width(), 2);
    m_indicator->show();
    m_indicator->raise();
}

bool ReorderableList::eventFilter(QObject *watched, QEvent *event)
{
    const QVariant rowValue = watched->property(kRowProperty);
    auto *row = qobject_cast<QWidget *>(rowValue.value<QObject *>());
    if (!row)
        return false;
    auto *handle = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // A handle whose row is no longer in m_rows gives -1, so the press is not taken and no
        // drag starts.
        m_dragged = int(m_rows.indexOf(row));
        m_drop = -1;
        return m_dragged >= 0;
    }
    case QEvent::MouseMove: {
        if (m_dragged < 0)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        m_drop = dropIndexAt(handle->mapTo(this, mouse->position().toPoint()).y());
        showIndicator(m_drop);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (m_dragged < 0)
            return false;
        const int from = m_dragged;
        const int to = m_drop;
        m_dragged = -1;
        m_drop = -1;
        m_indicator->hide();
        // Dropped into its own place (just above or just below itself): nothing moves.
        if (to >= 0 && to != from && to != from + 1 && onReorder)
            runGuarded(QStringLiteral("列表排序失败: "), [&] { onReorder(from, to); });
        return true;
    }
    default:
        return false;
    }
}

} // namespace orv
