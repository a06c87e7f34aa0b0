/*
 * Shows a table component as a fixed header row over rows that scroll by an offset kept in a
 * TableViewState. With a positive scrollSpeed the state scrolls the rows while the view is
 * running; otherwise, in interactive mode, dragging or the wheel moves the offset. relayout
 * recomputes fonts, heights, the elision cache and the scroll limit whenever the component or size
 * changes, and each offset change repaints only the rows area. Cell texts are elided per row when
 * first needed and cached until the next relayout.
 */
#include "widgets/component_system/views/data/table_view.h"

#include "core/ui/argb_color.h"
#include "models/components/table_list_component.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/text_style.h"
#include "widgets/component_system/views/data/table_view_state.h"

#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr double kCellPaddingX = 8;
// Rows moved by one notch of the wheel.
constexpr double kRowsPerNotch = 3;

void drawCells(QPainter &painter, const QList<QRectF> &rects, const QStringList &texts, double dy)
{
    // Only as many cells as both lists hold are drawn, each inset by the horizontal padding and
    // moved down by dy.
    for (qsizetype i = 0; i < rects.size() && i < texts.size(); ++i)
        painter.drawText(rects[i].translated(0, dy).adjusted(kCellPaddingX, 0, -kCellPaddingX, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, texts[i]);
}

} // namespace

TableView::TableView(std::shared_ptr<const TableListComponent> component, ClockSource &clock, bool interactive)
    : m_component(std::move(component)), m_interactive(interactive)
{
    // The state receives a callback so it can check stillShown itself.
    m_state = std::make_unique<TableViewState>(clock, [this] { return stillShown(); });
    connect(m_state.get(), &TableViewState::offsetChanged, this, [this] { update(rowsRect()); });
    relayout();
    applyInputPolicy();
}

TableView::~TableView() = default;

bool TableView::hasData(const TableListComponent &c)
{
    return !c.columns.isEmpty() && !c.rows.empty();
}

double TableView::headerHeight() const
{
    return m_headerHeight;
}

double TableView::rowHeight() const
{
    return m_rowHeight;
}

QRectF TableView::rowsRect() const
{
    const QRectF box = boxRect();
    // The rows area starts at the header height, capped at the box bottom, and has zero height
    // when the box is no taller than the header.
    return QRectF(box.left(), std::min(box.bottom(), m_headerHeight), box.width(),
                  std::max(0.0, box.height() - m_headerHeight));
}

void TableView::relayout()
{
    const TableListComponent &c = *m_component;
    m_headerFont = componentFont({}, c.fontSize, QFont::Bold);
    m_cellFont = componentFont({}, c.fontSize, QFont::Normal);
    m_headerHeight = QFontMetricsF(m_headerFont).height() + 2 * kCellPaddingY;
    m_rowHeight = QFontMetricsF(m_cellFont).height() + 2 * kCellPaddingY;
    // Every row's cached texts are dropped, since they were elided for the old font and width.
    m_elided.assign(c.rows.size(), std::nullopt);
    const double content = m_rowHeight * double(c.rows.size());
    const QRectF rows = rowsRect();
    // Ten 24-pixel rows make 240 pixels of content, so a 150-pixel rows area allows an offset of
    // up to 90; with no rows area the limit is -1, which the wheel handler treats as nothing to
    // scroll.
    m_state->setMaxOffset(rows.height() > 0 ? std::max(0.0, content - rows.height()) : -1);
    update();
}

QList<QRectF> TableView::rowCellRects(int row) const
{
    QList<QRectF> rects;
    // These rects ignore the scroll offset: row r lies r row heights below the rows area's top.
    const QRectF line(0, rowsRect().top() + m_rowHeight * row, size().width(), m_rowHeight);
    for (const TableViewState::Cell &cell : TableViewState::buildRow(m_component->rows[std::size_t(row)], m_cellFont, line))
        rects.append(cell.rect);
    return rects;
}

const QStringList &TableView::elidedRow(int row) const
{
    // The row index must be in range of the cache, which relayout sizes to the row count.
    std::optional<QStringList> &cached = m_elided[std::size_t(row)];
    if (!cached) {
        QStringList texts;
        const QRectF line(0, 0, size().width(), m_rowHeight);
        for (const TableViewState::Cell &cell : TableViewState::buildRow(m_component->rows[std::size_t(row)], m_cellFont, line))
            texts.append(cell.text);
        cached = std::move(texts);
    }
    return *cached;
}

QStringList TableView::rowTexts(int row) const
{
    return elidedRow(row);
}

bool TableView::handScrolling() const
{
    // The negation also counts zero, negative and NaN speeds as hand scrolling.
    return !(m_component->scrollSpeed > 0);
}

void TableView::applyInputPolicy()
{
    // Presses are taken only in interactive mode without auto-scroll.
    setAcceptedMouseButtons(m_interactive && handScrolling() ? Qt::LeftButton : Qt::NoButton);
}

bool TableView::hasWork() const
{
    return m_component->scrollSpeed > 0;
}

void TableView::runningChanged(bool running)
{
    if (running)
        m_state->startAutoScroll(m_component->scrollSpeed);
    else
        m_state->stopAutoScroll();
}

bool TableView::updateComponent(const std::shared_ptr<const BaseComponent> &component,
                                const ComponentRenderContext &renderContext)
{
    auto table = std::dynamic_pointer_cast<const TableListComponent>(component);
    // A non-table, or a table without columns or rows, is refused and leaves the view unchanged.
    if (!table || !hasData(*table))
        return false;
    // The speed must be compared before the component is replaced.
    const bool speedChanged = table->scrollSpeed != m_component->scrollSpeed;
    m_component = std::move(table);
    // The interactive flag comes from the render context, so it can change with each update.
    m_interactive = renderContext.interactive();
    relayout();
    applyInputPolicy();
    // A new speed restarts the timer; 0 stops the rows where they are.
    if (speedChanged && isRunning() && hasWork())
        m_state->startAutoScroll(m_component->scrollSpeed);
    updateRunning();
    return true;
}

void TableView::resized()
{
    relayout();
}

void TableView::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_interactive || !handScrolling()) {
        event->ignore();
        return;
    }
    // Accepting the press is what lets the following move events reach this item.
    event->accept();
}

void TableView::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // Dragging up gives a negative step, which raises the offset, so the rows follow the pointer.
    m_state->scrollTo(m_state->offset() - (event->pos().y() - event->lastPos().y()));
}

void TableView::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    if (!handScrolling() || m_state->maxOffset() <= 0) {
        event->ignore();
        return;
    }
    // One notch is a delta of 120; with 24-pixel rows it moves the offset by 72 pixels, towards
    // the top for positive deltas. Ignoring the event in the case above lets it reach the parent.
    m_state->scrollTo(m_state->offset() - event->delta() / 120.0 * kRowsPerNotch * m_rowHeight);
    event->accept();
}

void TableView::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    painting();
    const TableListComponent &c = *m_component;
    const QRectF box = boxRect();
    // Without an option the whole box is treated as exposed.
    const QRectF exposed = option ? option->exposedRect : box;
    painter->fillRect(box.intersected(exposed), argbColor(c.backgroundColor));

    const QRectF header(box.left(), box.top(), box.width(), std::min(m_headerHeight, box.height()));
    if (header.intersects(exposed)) {
        painter->fillRect(header, argbColor(c.headerColor));
        painter->setFont(m_headerFont);
        painter->setPen(argbColor(c.headerTextColor));
        QList<QRectF> rects;
        QStringList texts;
        for (const TableViewState::Cell &cell : TableViewState::buildRow(c.columns, m_headerFont, header)) {
            rects.append(cell.rect);
            texts.append(cell.text);
        }
        drawCells(*painter, rects, texts, 0);
    }

    const QRectF rows = rowsRect().intersected(exposed);
    if (rows.isEmpty() || m_rowHeight <= 0)
        return;
    painter->save();
    // Clipping keeps partly visible rows from drawing over the header.
    painter->setClipRect(rows);
    painter->setFont(m_cellFont);
    painter->setPen(argbColor(c.textColor));
    const double offset = m_state->offset();
    const double top = rowsRect().top();
    // Rows area top 30, offset 50, row height 24 and exposed rows from 30 to 130 give first =
    // floor(50 / 24) = 2 and last = floor(150 / 24) = 6, capped at the last row; row 2 then starts
    // at y = 30 + 48 - 50 = 28 and is partly clipped.
    const int first = std::max(0, int(std::floor((rows.top() - top + offset) / m_rowHeight)));
    const int last = std::min(int(c.rows.size()) - 1, int(std::floor((rows.bottom() - top + offset) / m_rowHeight)));
    for (int r = first; r <= last; ++r) {
        const double y = top + m_rowHeight * r - offset;
        const QStringList &texts = elidedRow(r);
        // Columns share the box width equally, split by the number of texts in the row.
        const double width = texts.isEmpty() ? 0 : box.width() / double(texts.size());
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const QRectF cell(box.left() + width * double(i) + kCellPaddingX, y, width - 2 * kCellPaddingX, m_rowHeight);
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, texts[i]);
        }
    }
    painter->restore();
}

} // namespace orv
