/*
 * Turns a duty schedule component into a board whose list margin is 10, with one DutyShiftCard per
 * shift in stored order.
 */
#include "widgets/component_system/views/board/duty_schedule_view.h"

#include "core/time/clock_source.h"
#include "models/components/duty_schedule_component.h"
#include "widgets/component_system/views/board/date_key.h"
#include "widgets/component_system/views/board/schedule_rows.h"

namespace orv {

DutyScheduleView::DutyScheduleView(const ComponentBuildContext &context,
                                   std::shared_ptr<const DutyScheduleComponent> schedule, bool interactive)
    : ScheduleBoardView(context, AppIconGlyph::eventAvailable, schedule->title, schedule->headerColor,
                        schedule->backgroundColor, 10, interactive)
{
    // Today's key is read once, at build, so the highlight stays on that day until the view is
    // built again.
    const QString today = dateKey(m_context.clockSource().now());
    std::vector<std::unique_ptr<ScheduleRow>> rows;
    for (const DutyShift &shift : schedule->shifts)
        rows.push_back(std::make_unique<DutyShiftCard>(shift, schedule->showTodayHighlight && shift.date == today,
                                                       schedule->accentColor, schedule->textColor));
    setRows(std::move(rows));
}

} // namespace orv
