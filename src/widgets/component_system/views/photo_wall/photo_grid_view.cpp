/*
 * Shows a grid of cells whose geometry comes from PhotoGridLayout and whose scroll offset lives in
 * a shared AutoScrollState. setLayout() and rebuildCells() drop every cell view and relayout;
 * relayout() gives the layout the view size and gives the scroll state its maximum offset, then
 * placeCells() keeps only the cells in the visible range, asks the factory for missing ones and
 * positions each one shifted by the offset. Mouse handling separates drags, which move the shared
 * offset when user scrolling is on, from taps, which call the tap callback with the index of the
 * cell hit.
 */
#include "widgets/component_system/views/photo_wall/photo_grid_view.h"

#include "widgets/component_system/auto_scroll_state.h"

#include <QGraphicsSceneMouseEvent>
#include <QLineF>

namespace orv {

PhotoGridView::PhotoGridView(AutoScrollState &scroll, CellFactory factory)
    : m_scroll(scroll), m_factory(std::move(factory))
{
    // Cells partly scrolled past the edge are cut at the grid's box.
    setFlag(ItemClipsChildrenToShape);
    setFiltersChildEvents(false);
    // Offset changes, from auto-scroll or from drags, only reposition cells and never recompute
    // the layout.
    connect(&m_scroll, &AutoScrollState::offsetChanged, this, [this] { placeCells(); });
}

void PhotoGridView::setLayout(int count, int columns, double spacing, bool horizontal)
{
    m_layout.count = count;
    m_layout.columns = columns;
    m_layout.spacing = spacing;
    m_layout.horizontal = horizontal;
    rebuildCells();
}

void PhotoGridView::setInput(bool userScroll, std::function<void(int)> onTap)
{
    m_userScroll = userScroll;
    m_onTap = std::move(onTap);
    // Without either kind of input the grid takes no mouse button, so presses reach the items
    // beneath it.
    setAcceptedMouseButtons(m_userScroll || m_onTap ? Qt::LeftButton : Qt::NoButton);
}

void PhotoGridView::rebuildCells()
{
    qDeleteAll(m_cells);
    m_cells.clear();
    relayout();
}

void PhotoGridView::resized()
{
    relayout();
}

void PhotoGridView::relayout()
{
    m_layout.viewport = size();
    // An empty size gives the scroll state -1 instead of a maximum derived from the layout.
    m_scroll.setMaxOffset(size().isEmpty() ? -1 : m_layout.maxOffset());
    placeCells();
}

void PhotoGridView::placeCells()
{
    const double offset = m_scroll.offset();
    // The range is half-open, [first, last), and steps by cell size plus gap.
    const auto [first, last] = m_layout.visibleRange(offset, m_layout.cellSize() + m_layout.gap());
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (it.key() < first || it.key() >= last) {
            delete it.value();
            it = m_cells.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = first; i < last; ++i) {
        ComponentView *cell = m_cells.value(i);
        if (!cell) {
            cell = m_factory(i).release();
            // A factory may return null; that index stays empty and is asked for again on the next
            // placeCells().
            if (!cell)
                continue;
            cell->setParentItem(this);
            m_cells.insert(i, cell);
        }
        const QRectF rect = m_layout.cellRect(i);
        // The offset is subtracted only along the scroll axis.
        cell->setPos(m_layout.horizontal ? rect.topLeft() - QPointF(offset, 0) : rect.topLeft() - QPointF(0, offset));
        cell->setSize(rect.size());
    }
}

void PhotoGridView::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_userScroll && !m_onTap) {
        event->ignore();
        return;
    }
    m_pressed = true;
    m_dragging = false;
    m_pressAt = m_lastAt = event->pos();
    event->accept();
}

void PhotoGridView::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_pressed)
        return;
    // Movement of under 8 px from the press is not a drag, so a slightly shaky tap still taps;
    // once a drag starts, every move scrolls, even back within 8 px.
    if (!m_dragging && QLineF(m_pressAt, event->pos()).length() < 8)
        return;
    m_dragging = true;
    const QPointF moved = event->pos() - m_lastAt;
    m_lastAt = event->pos();
    if (m_userScroll)
        m_scroll.scrollTo(m_scroll.offset() - (m_layout.horizontal ? moved.x() : moved.y()));
}

void PhotoGridView::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    const bool tap = m_pressed && !m_dragging;
    m_pressed = m_dragging = false;
    // Any drag cancels the tap.
    if (!tap || !m_onTap)
        return;
    for (auto it = m_cells.constBegin(); it != m_cells.constEnd(); ++it) {
        // The cell's box as drawn (a tilted card is hit only on the card, not beside it).
        const QPolygonF drawn = it.value()->mapToScene(it.value()->boxRect());
        if (it.value()->isVisible() && drawn.containsPoint(event->scenePos(), Qt::OddEvenFill)) {
            const int index = it.key();
            // The callback is copied before the call, so the call keeps running even if it
            // replaces m_onTap through setInput().
            auto onTap = m_onTap;
            onTap(index);
            return;
        }
    }
}

} // namespace orv
