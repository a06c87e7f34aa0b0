/*
 * Builds one item view per timeline entry inside a scroll viewport, lays them out one extent apart
 * and paints the straight line behind them. The constructor creates a TimelineViewState that
 * shares the component and the viewport, so the state can step the scroll on its own timer.
 * rebuildItems deletes and recreates every item view whenever the component or the selection
 * changes, and layoutItems then places them and passes the per-entry step to the state. Taps from
 * the viewport go to tapAt, which finds the card under the tap and toggles the selection through
 * the state. updateComponent turns down a change of axis or of interactivity, so the caller builds
 * the view anew for those.
 */
#include "widgets/component_system/views/board/timeline_view.h"

#include "core/ui/argb_color.h"
#include "models/components/timeline_component.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/views/board/scroll_viewport.h"
#include "widgets/component_system/views/board/timeline_items.h"
#include "widgets/component_system/views/board/timeline_view_state.h"

#include <QPainter>

namespace orv {

TimelineView::TimelineView(const ComponentBuildContext &context, std::shared_ptr<const TimelineComponent> timeline,
                           bool interactive)
    : m_context(context), m_timeline(std::move(timeline)), m_interactive(interactive)
{
    // The state is created before any items because rebuildItems reads its selected index and
    // layoutItems writes its step.
    m_state = std::make_unique<TimelineViewState>(m_context.clockSource(), interactive);
    m_state->setComponent(m_timeline);
    auto scroll = std::make_unique<ScrollViewport>(m_context.clockSource(),
                                                   m_timeline->horizontal ? Qt::Horizontal : Qt::Vertical);
    scroll->setDraggable(interactive);
    scroll->onTap = [this](QPointF at) { tapAt(at); };
    // addFillingChild is handed the ScrollViewport made just above, so the downcast of its result
    // holds.
    m_scroll = static_cast<ScrollViewport *>(addFillingChild(std::move(scroll)));
    m_scroll->setContent(std::make_unique<ComponentView>());
    m_state->setScroll(m_scroll);
    // Items are built only once the viewport and the state are linked, since layout sets the
    // viewport's content length and the state's step.
    rebuildItems();
    m_state->scheduleAutoScroll();
}

TimelineView::~TimelineView() = default;

double TimelineView::dateWidth(double dateFontSize)
{
    // For example, size 20 gives 160, size 12 gives 96 and is raised to 140, and size 40 gives 320
    // and is cut to 260.
    return std::clamp(dateFontSize * 8, 140.0, 260.0);
}

double TimelineView::extent() const
{
    const int visible = TimelineViewState::visibleCount(*m_timeline);
    if (visible == 0)
        return 0;
    // The visible length is split among the visible entries, e.g. a height of 600 with 3 visible
    // gives 200 each; more entries than that make the content longer than the viewport, so it can
    // scroll.
    return (m_timeline->horizontal ? size().width() : size().height()) / visible;
}

TimelineCard *TimelineView::card(int index) const
{
    ComponentView *item = m_items.value(index);
    if (!item)
        return nullptr;
    for (QGraphicsItem *child : item->childItems())
        if (auto *card = qobject_cast<TimelineCard *>(child->toGraphicsObject()))
            return card;
    return nullptr;
}

bool TimelineView::updateComponent(const ComponentPtr &component, const ComponentRenderContext &renderContext)
{
    auto timeline = std::dynamic_pointer_cast<const TimelineComponent>(component);
    if (!timeline || timeline->entries.isEmpty() || timeline->horizontal != m_timeline->horizontal
        || renderContext.interactive() != m_interactive)
        return false; // the list's axis or the mode is built anew
    // Only changes to the count, the visible number or the auto-scroll settings send the list back
    // to the start and re-arm the timer; other changes such as colours keep the scroll position
    // and the pending step.
    const bool reset = timeline->maxVisibleItems != m_timeline->maxVisibleItems
                       || timeline->entries.size() != m_timeline->entries.size()
                       || timeline->autoScroll != m_timeline->autoScroll
                       || timeline->scrollIntervalSeconds != m_timeline->scrollIntervalSeconds;
    m_timeline = std::move(timeline);
    m_state->setComponent(m_timeline);
    rebuildItems();
    if (reset) {
        m_scroll->jumpTo(0);
        m_state->scheduleAutoScroll();
    }
    update();
    return true;
}

void TimelineView::rebuildItems()
{
    ComponentView *content = m_scroll->content();
    // Selection lives in the state as an index, so it survives this rebuild.
    qDeleteAll(m_items);
    m_items.clear();
    const TimelineComponent &t = *m_timeline;
    const TimelineItemStyle style{t.itemSizeRatio, t.dateFontSize, t.dateBold, t.fontFamily,
                                  t.nodeColor,     t.textColor,    t.cardColor, t.lineColor};
    for (int i = 0; i < t.entries.size(); ++i) {
        const bool selected = m_interactive && m_state->selectedIndex() == i;
        ComponentViewPtr item;
        if (t.horizontal) {
            // Without alternate every card sits above the line; with it, odd entries put theirs
            // below.
            const bool cardAbove = !(t.alternate && i % 2 == 1);
            item = std::make_unique<HorizontalTimelineItem>(m_context, t.entries[i], cardAbove, selected, style,
                                                            m_interactive);
        } else {
            // With alternate, entries 0, 2, 4 put their card on the left and 1, 3, 5 on the right;
            // without it no card is on the left.
            const bool cardOnLeft = t.alternate && i % 2 == 0;
            item = std::make_unique<VerticalTimelineItem>(m_context, t.entries[i], t.alternate, cardOnLeft,
                                                          dateWidth(t.dateFontSize), selected, style, m_interactive);
        }
        item->setParentItem(content);
        m_items.append(item.release());
    }
    layoutItems();
}

void TimelineView::layoutItems()
{
    const double step = extent();
    m_state->setStep(step);
    const int count = int(m_items.size());
    const QSizeF box = size();
    if (m_timeline->horizontal) {
        // The horizontal list is padded at both ends along its axis, e.g. 5 entries of 100 give a
        // length of 536; the vertical list is padded only across it.
        m_scroll->setContentLength(count * step + 2 * kPadding);
        for (int i = 0; i < count; ++i) {
            m_items[i]->setPos(kPadding + i * step, 0);
            m_items[i]->setSize(QSizeF(step, box.height()));
        }
    } else {
        m_scroll->setContentLength(count * step);
        for (int i = 0; i < count; ++i) {
            m_items[i]->setPos(kPadding, i * step);
            m_items[i]->setSize(QSizeF(std::max(0.0, box.width() - 2 * kPadding), step));
        }
    }
}

void TimelineView::resized()
{
    layoutItems();
}

void TimelineView::tapAt(QPointF contentPos)
{
    if (!m_interactive)
        return;
    for (int i = 0; i < m_items.size(); ++i) {
        TimelineCard *hit = card(i);
        // contentPos is in the viewport's content coordinates and is mapped into each card's own;
        // only a tap inside a card's box counts, and the first such card wins.
        if (!hit || !hit->boxRect().contains(hit->mapFromItem(m_scroll->content(), contentPos)))
            continue;
        // Rebuilding hands every item its new selected flag.
        if (m_state->select(i))
            rebuildItems();
        return;
    }
}

QRectF TimelineView::lineRect() const
{
    const QSizeF box = size();
    constexpr double thickness = 2.5;
    if (m_timeline->horizontal)
        return QRectF(kPadding, box.height() / 2 - thickness / 2, std::max(0.0, box.width() - 2 * kPadding), thickness);
    // The vertical line runs down the middle when cards alternate, else just right of the date
    // column.
    const double x = m_timeline->alternate ? box.width() / 2 : dateWidth(m_timeline->dateFontSize) + kPadding + 17;
    return QRectF(x - thickness / 2, kPadding, thickness, std::max(0.0, box.height() - 2 * kPadding));
}

void TimelineView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_items.isEmpty())
        return;
    // Without entries no line is drawn; with them it is drawn at 58% of the line colour's opacity.
    painter->fillRect(lineRect(), withAlpha(argbColor(m_timeline->lineColor), 0.58));
}

} // namespace orv
