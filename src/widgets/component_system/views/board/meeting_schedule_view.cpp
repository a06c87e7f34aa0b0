/*
 * Builds the meeting agenda: one MeetingTimelineRow per meeting, with a MeetingDateHeading
 * inserted wherever a meeting's date differs from the one before it and headings are on.
 * dateHeadings later reads those headings back out of the rows.
 */
#include "widgets/component_system/views/board/meeting_schedule_view.h"

#include "models/components/meeting_schedule_component.h"
#include "widgets/component_system/views/board/schedule_rows.h"

namespace orv {

MeetingScheduleView::MeetingScheduleView(const ComponentBuildContext &context,
                                         std::shared_ptr<const MeetingScheduleComponent> schedule, bool interactive)
    : ScheduleBoardView(context, AppIconGlyph::eventNote, schedule->title, schedule->headerColor,
                        schedule->backgroundColor, 12, interactive)
{
    std::vector<std::unique_ptr<ScheduleRow>> rows;
    const QList<MeetingItem> &meetings = schedule->meetings;
    for (int i = 0; i < meetings.size(); ++i) {
        const QString &date = meetings[i].date;
        // Dates A, A, B, A give headings A, B, A; a meeting with an empty date gets no heading,
        // and neither does a repeat of the date just before it.
        if (schedule->showDateHeader && !date.isEmpty() && (i == 0 || meetings[i - 1].date != date))
            rows.push_back(std::make_unique<MeetingDateHeading>(date, schedule->accentColor));
        rows.push_back(std::make_unique<MeetingTimelineRow>(meetings[i], schedule->accentColor, schedule->textColor));
    }
    setRows(std::move(rows));
}

QStringList MeetingScheduleView::dateHeadings() const
{
    QStringList headings;
    // qobject_cast keeps only the heading rows, in row order.
    for (ScheduleRow *row : rows())
        if (auto *heading = qobject_cast<MeetingDateHeading *>(row))
            headings << heading->date();
    return headings;
}

} // namespace orv
