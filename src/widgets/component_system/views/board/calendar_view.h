#pragma once

#include "models/components/calendar_event.h"
#include "models/base_component.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_view.h"
#include "widgets/component_system/views/board/calendar_events_dialog.h"
#include "widgets/component_system/views/board/calendar_view_state.h"

#include <QPointer>

#include <memory>

namespace orv {

class CalendarDayCell;
struct CalendarComponent;

// A month sheet: a header with the title and the month (and, in presentation, buttons to
// page back and on), the weekday names and the days, today ringed and a dot under each day
// with events. In presentation a day with events opens them in a dialog.
class CalendarView : public ComponentView
{
    Q_OBJECT
public:
    static constexpr double kHeaderHeight = 44;
    static constexpr double kWeekdayHeight = 26;
    static constexpr double kGap = 3;
    static constexpr double kMargin = 6;

    CalendarView(const ComponentBuildContext &context, std::shared_ptr<const CalendarComponent> calendar,
                 bool interactive);
    ~CalendarView() override;

    bool updateComponent(const ComponentPtr &component, const ComponentRenderContext &renderContext) override;

    CalendarViewState &state() { return m_state; }
    void changeMonth(int delta);
    void openEvents(const QString &dayKey, const QList<CalendarEvent> &events);

    // "日历  2026 年 3 月", or the month alone without a title.
    QString headerText() const;
    QStringList weekdayNames() const;
    int leadingCells() const;
    const QList<CalendarDayCell *> &cells() const { return m_cells; }
    // The month buttons (none in the editor): back, then on.
    const QList<ComponentView *> &monthButtons() const { return m_buttons; }
    CalendarEventsDialog *eventsDialog() const { return m_dialog; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void resized() override;

private:
    void rebuildCells();
    void layoutCells();

    ComponentBuildContext m_context;
    std::shared_ptr<const CalendarComponent> m_calendar;
    bool m_interactive;
    CalendarViewState m_state;
    QList<CalendarDayCell *> m_cells;
    QList<ComponentView *> m_buttons;
    QPointer<CalendarEventsDialog> m_dialog;
};

} // namespace orv
