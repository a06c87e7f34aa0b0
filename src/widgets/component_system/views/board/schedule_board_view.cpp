/*
 * The shared frame for schedules: it paints the background and header bar itself and holds the
 * rows in a vertical ScrollViewport under the header. A subclass builds its rows and passes them
 * to setRows, which moves them into the scroll content and stacks them. resized moves the viewport
 * and stacks the rows again at the new width, since row heights depend on width.
 */
#include "widgets/component_system/views/board/schedule_board_view.h"

#include "core/ui/argb_color.h"
#include "widgets/component_system/text_style.h"
#include "widgets/component_system/views/board/scroll_viewport.h"

#include <QFontMetricsF>
#include <QPainter>

namespace orv {

ScheduleBoardView::ScheduleBoardView(const ComponentBuildContext &context, AppIconGlyph icon, QString title,
                                     Argb headerColor, Argb backgroundColor, double listMargin, bool interactive)
    : m_context(context)
    , m_icon(icon)
    , m_title(std::move(title))
    , m_headerColor(headerColor)
    , m_backgroundColor(backgroundColor)
    , m_listMargin(listMargin)
{
    auto scroll = std::make_unique<ScrollViewport>(m_context.clockSource(), Qt::Vertical);
    // Dragging is on only in interactive mode, so editor presses are not taken by the list.
    scroll->setDraggable(interactive);
    scroll->setParentItem(this);
    m_scroll = scroll.release();
    // An empty ComponentView serves as the scroll content; every row is parented to it.
    m_scroll->setContent(std::make_unique<ComponentView>());
}

void ScheduleBoardView::setRows(std::vector<std::unique_ptr<ScheduleRow>> rows)
{
    // Earlier rows are deleted before the new ones are taken.
    qDeleteAll(m_rows);
    m_rows.clear();
    for (auto &row : rows) {
        row->setParentItem(m_scroll->content());
        m_rows << row.release();
    }
    layoutRows();
}

void ScheduleBoardView::resized()
{
    m_scroll->setPos(0, kHeaderHeight);
    // The viewport's height is clamped at zero when the view is shorter than the header.
    m_scroll->setSize(QSizeF(size().width(), std::max(0.0, size().height() - kHeaderHeight)));
    layoutRows();
}

void ScheduleBoardView::layoutRows()
{
    // Rows are as wide as the view less a margin on each side. Each row's height comes from
    // heightFor at that width, and since that height includes the row's spacing, rows are stacked
    // flush.
    const double width = std::max(0.0, size().width() - 2 * m_listMargin);
    double y = m_listMargin;
    for (ScheduleRow *row : m_rows) {
        const double height = row->heightFor(width);
        row->setPos(m_listMargin, y);
        row->setSize(QSizeF(width, height));
        y += height;
    }
    // The bottom margin is added back: margin 10 with rows of 80 and 60 gives 10 + 140 + 10 = 160.
    m_scroll->setContentLength(y + m_listMargin);
}

void ScheduleBoardView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF box = boxRect();
    painter->fillRect(box, argbColor(m_backgroundColor));
    const QRectF header(0, 0, box.width(), kHeaderHeight);
    painter->fillRect(header, argbColor(m_headerColor));
    paintAppIcon(*painter, QRectF(12, 0, 18, kHeaderHeight), m_icon, 18, Qt::white);
    const QFont font = componentFont(QString(), 15, QFont::Bold);
    painter->setFont(font);
    painter->setPen(Qt::white);
    // The title starts past the 18-pixel icon at x 12 plus an 8-pixel gap, and keeps 12 pixels on
    // the right.
    const QRectF text(12 + 18 + 8, 0, std::max(0.0, box.width() - 12 - 18 - 8 - 12), kHeaderHeight);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(font).elidedText(m_title, Qt::ElideRight, text.width()));
}

} // namespace orv
