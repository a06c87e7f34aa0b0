/*
 * Shows a month calendar component: the view paints the coloured header and the weekday row
 * itself, and adds one CalendarDayCell child per day, placed on a seven-column grid. The month
 * shown lives in m_state, starts at the clock's current month, and survives component updates.
 * changeMonth and updateComponent rebuild every cell and lay them out again; a resize only re-lays
 * them. In interactive mode two MonthButton children page the month, and a day with events opens a
 * CalendarEventsDialog; only one is kept at a time, tracked through a QPointer.
 */
#include "widgets/component_system/views/board/calendar_view.h"

#include "core/debug_print.h"
#include "core/time/clock_source.h"
#include "core/ui/app_icons.h"
#include "core/ui/argb_color.h"
#include "models/components/calendar_component.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/text_style.h"
#include "widgets/component_system/views/board/calendar_day_cell.h"
#include "widgets/component_system/views/board/calendar_events_dialog.h"
#include "widgets/component_system/views/board/date_key.h"

#include <QFontMetricsF>
#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>

namespace orv {

namespace {

// Side of each square month button; the header title also keeps this much room clear on each side
// in interactive mode.
constexpr double kButtonSide = 40;

// A chevron button of the header, with its tooltip.
class MonthButton : public ComponentView
{
public:
    MonthButton(AppIconGlyph glyph, const QString &tip, std::function<void()> onTap) : m_glyph(glyph), m_onTap(std::move(onTap))
    {
        setToolTip(tip);
        // Only left presses are taken, so the button ignores every other mouse button.
        setAcceptedMouseButtons(Qt::LeftButton);
        setCursor(Qt::PointingHandCursor);
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        paintAppIcon(*painter, boxRect(), m_glyph, 24, Qt::white);
    }

protected:
    // Accepting the press makes this item the mouse grabber, which is what delivers the matching
    // release to it.
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override
    {
        // The tap callback runs only if the release is still inside the button, so pressing and
        // dragging off does nothing.
        if (boxRect().contains(event->pos()))
            runGuarded(QStringLiteral("日历: "), m_onTap);
    }

private:
    AppIconGlyph m_glyph;
    std::function<void()> m_onTap;
};

} // namespace

// The month is read from the clock only here; updateComponent keeps whatever month the visitor
// paged to.
CalendarView::CalendarView(const ComponentBuildContext &context, std::shared_ptr<const CalendarComponent> calendar,
                           bool interactive)
    : m_context(context)
    , m_calendar(std::move(calendar))
    , m_interactive(interactive)
    , m_state(m_context.clockSource().now().date())
{
    setFlag(ItemClipsChildrenToShape); // rows that do not fit are cut off
    if (m_interactive) {
        // Back is added first, then forward; layoutCells puts index 0 on the left and index 1 on
        // the right.
        m_buttons << addFillingChild(std::make_unique<MonthButton>(AppIconGlyph::chevronLeft, QStringLiteral("上个月"),
                                                                   [this] { changeMonth(-1); }))
                  << addFillingChild(std::make_unique<MonthButton>(AppIconGlyph::chevronRight, QStringLiteral("下个月"),
                                                                   [this] { changeMonth(1); }));
    }
    // Cells are made before the view has a size; resized lays them out again once it does.
    rebuildCells();
}

CalendarView::~CalendarView()
{
    // The QPointer is null once the dialog has closed; otherwise closing it here also deletes it,
    // because openEvents set WA_DeleteOnClose.
    if (m_dialog)
        m_dialog->close();
}

bool CalendarView::updateComponent(const ComponentPtr &component, const ComponentRenderContext &renderContext)
{
    auto calendar = std::dynamic_pointer_cast<const CalendarComponent>(component);
    // A different component type or a switch between editor and presentation is refused, so the
    // buttons, which are only made in the constructor, always match the mode.
    if (!calendar || renderContext.interactive() != m_interactive)
        return false;
    m_calendar = std::move(calendar);
    rebuildCells();
    update();
    return true;
}

void CalendarView::changeMonth(int delta)
{
    m_state.changeMonth(delta);
    rebuildCells();
    update();
}

QString CalendarView::headerText() const
{
    const QString month = QStringLiteral("%1 年 %2 月").arg(m_state.year()).arg(m_state.month());
    // Title and month are joined by two spaces; the month is not zero-padded, so March 2026 reads
    // "2026 年 3 月".
    return m_calendar->title.isEmpty() ? month : m_calendar->title + QStringLiteral("  ") + month;
}

QStringList CalendarView::weekdayNames() const
{
    // Only the value 1 gives the Monday-first order; every other value gives the Sunday-first
    // order.
    if (m_calendar->firstDayOfWeek == 1)
        return {"一", "二", "三", "四", "五", "六", "日"};
    return {"日", "一", "二", "三", "四", "五", "六"};
}

int CalendarView::leadingCells() const
{
    return CalendarViewState::leadingCells(m_state.year(), m_state.month(), m_calendar->firstDayOfWeek);
}

void CalendarView::rebuildCells()
{
    // Old cells are deleted outright, which also takes them out of the scene, before the new
    // month's cells are made.
    qDeleteAll(m_cells);
    m_cells.clear();
    const CalendarComponent &c = *m_calendar;
    // Today is read on every rebuild, so the ring only moves when the cells are rebuilt.
    const QString today = dateKey(m_context.clockSource().now());
    // For March 2026 this is "2026-03-"; adding two(day) gives keys like "2026-03-05", the same
    // form dateKey produces.
    const QString monthKey = QString::number(m_state.year()) + QLatin1Char('-') + two(m_state.month()) + QLatin1Char('-');
    const int days = CalendarViewState::dayCount(m_state.year(), m_state.month());
    for (int day = 1; day <= days; ++day) {
        const QString key = monthKey + two(day);
        QList<CalendarEvent> events;
        // Events are matched by exact string equality and kept in stored order; a date stored
        // without zero padding matches no day.
        for (const CalendarEvent &event : c.events)
            if (event.date == key)
                events << event;
        std::function<void()> onTap;
        // A cell gets a callback, and so takes presses, only in interactive mode and only when its
        // day has events. The lambda copies the key and the list as they were at this rebuild.
        if (m_interactive && !events.isEmpty())
            onTap = [this, key, events] { openEvents(key, events); };
        // The dot takes the first event's colour; days without events get an invalid QColor and
        // show no dot.
        auto cell = std::make_unique<CalendarDayCell>(day, c.showToday && key == today, argbColor(c.todayColor),
                                                      argbColor(c.textColor), c.showEventDots && !events.isEmpty(),
                                                      events.isEmpty() ? QColor() : argbColor(events.first().color),
                                                      std::move(onTap));
        cell->setParentItem(this);
        m_cells << cell.release();
    }
    layoutCells();
}

void CalendarView::resized()
{
    layoutCells();
}

void CalendarView::layoutCells()
{
    const QSizeF box = size();
    if (m_buttons.size() == 2) {
        // (44 − 40) / 2 = 2, which centres the buttons vertically in the header.
        const double top = (kHeaderHeight - kButtonSide) / 2;
        m_buttons[0]->setPos(4, top);
        m_buttons[1]->setPos(box.width() - 4 - kButtonSide, top);
        for (ComponentView *button : m_buttons)
            button->setSize(QSizeF(kButtonSide, kButtonSide));
    }
    // Seven equal columns with six gaps between them: at width 300 that is (300 − 12 − 18) / 7 ≈
    // 38.6. It is clamped at zero for very narrow views.
    const double side = std::max(0.0, (box.width() - 2 * kMargin - 6 * kGap) / 7);
    const double top = kHeaderHeight + kWeekdayHeight;
    // If the 1st is a Wednesday and the week starts on Monday, lead is 2: day 1 lands in slot 2
    // (third column, first row), and day 6 lands in slot 7, the first column of row two.
    const int lead = leadingCells();
    for (int i = 0; i < m_cells.size(); ++i) {
        const int slot = lead + i;
        m_cells[i]->setPos(kMargin + (slot % 7) * (side + kGap), top + (slot / 7) * (side + kGap));
        m_cells[i]->setSize(QSizeF(side, side));
    }
}

void CalendarView::openEvents(const QString &dayKey, const QList<CalendarEvent> &events)
{
    // Any earlier dialog is closed first, and its WA_DeleteOnClose deletes it, so at most one is
    // open.
    if (m_dialog)
        m_dialog->close();
    // The parent is the window of the first view showing the scene, or none when the item is not
    // in a viewed scene.
    QWidget *window = scene() && !scene()->views().isEmpty() ? scene()->views().first()->window() : nullptr;
    auto *dialog = new CalendarEventsDialog(dayKey, events, window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    // open() shows the dialog window-modal and returns at once, so the view goes on running.
    dialog->open();
    if (window)
        dialog->move(window->geometry().center() - dialog->rect().center());
}

void CalendarView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const CalendarComponent &c = *m_calendar;
    const QRectF box = boxRect();
    painter->fillRect(box, argbColor(c.backgroundColor));
    const QRectF header(0, 0, box.width(), kHeaderHeight);
    painter->fillRect(header, argbColor(c.accentColor));
    const QFont title = componentFont(QString(), 14, QFont::Bold);
    painter->setFont(title);
    painter->setPen(Qt::white);
    // With buttons, the title keeps 40 + 8 pixels clear on each side; without them, only 8.
    const QRectF text = m_interactive ? header.adjusted(kButtonSide + 8, 0, -kButtonSide - 8, 0) : header.adjusted(8, 0, -8, 0);
    painter->drawText(text, Qt::AlignCenter, QFontMetricsF(title).elidedText(headerText(), Qt::ElideRight, text.width()));

    painter->setFont(componentFont(QString(), 11, QFont::DemiBold));
    painter->setPen(withAlpha(argbColor(c.textColor), 0.55));
    const QStringList names = weekdayNames();
    // This uses the same column formula as layoutCells, so each weekday name sits over its column
    // of days.
    const double side = std::max(0.0, (box.width() - 2 * kMargin - 6 * kGap) / 7);
    for (int i = 0; i < 7; ++i)
        painter->drawText(QRectF(kMargin + i * (side + kGap), kHeaderHeight, side, kWeekdayHeight), Qt::AlignCenter,
                          names[i]);
}

} // namespace orv
