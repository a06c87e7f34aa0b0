// The forms of the timeline, calendar, meeting schedule and duty schedule, and the
// operations on their item lists.

#include "editor/property/item_dialogs.h"
#include "editor/property/item_list_edits.h"
#include "editor/property/item_list_panels.h"
#include "editor/property/specific_property_form.h"
#include "models/components/calendar_event.h"
#include "models/components/duty_shift.h"
#include "models/components/meeting_item.h"
#include "models/components/timeline_entry.h"
#include "widgets/property/property_controls.h"

#include <QPointer>


namespace orv {

namespace {

// The title, switch and four colours that the meeting and duty schedules share after their list.
PropertyFieldTable scheduleFields(const QString &switchLabel, const QString &switchKey)
{
    // Returned in display order. The switch label and key differ between the meeting and duty
    // forms, so each passes its own.
    return {textField(QStringLiteral("标题"), QStringLiteral("title")),
            switchField(switchLabel, switchKey),
            colorField(QStringLiteral("标题栏颜色"), QStringLiteral("headerColor")),
            colorField(QStringLiteral("文字颜色"), QStringLiteral("textColor")),
            colorField(QStringLiteral("背景颜色"), QStringLiteral("backgroundColor")),
            colorField(QStringLiteral("主题色"), QStringLiteral("accentColor"))};
}

// Joins two row texts with two spaces, such as a date and a title on a row's first line.
QString joined(const QString &first, const QString &second)
{
    return first + QStringLiteral("  ") + second;
}

} // namespace

// Text longer than maxLength is cut to its first maxLength characters plus U+2026. A 14-character
// title with maxLength 12 becomes 13 characters, and one of exactly 12 stays as it is.
QString SpecificPropertyForm::ellipsis(const QString &text, int maxLength)
{
    if (text.size() <= maxLength)
        return text;
    return text.left(maxLength) + QChar(0x2026);
}

// Writes the whole list under one key as a patch object with a single key. The result is whatever
// patch reports.
bool SpecificPropertyForm::writeList(const QString &key, const Json &items)
{
    return patch(Json{{key.toStdString(), items}});
}

// Shared by the calendar, meeting and duty moves. When moveListItem gives nothing (step zero or a
// target off the list), no patch is made.
void SpecificPropertyForm::moveEntry(const Json &items, int position, int step, const QString &key)
{
    if (const std::optional<Json> moved = moveListItem(items, position, step))
        writeList(key, *moved);
}

// ---- Timeline ----

void SpecificPropertyForm::addTimelineEntry(const QList<TimelineEntry> &items)
{
    // While ask runs, the dialog is open. If the form is destroyed in the meantime, self turns
    // null and the chosen entry is dropped instead of being written through a dead this.
    QPointer<SpecificPropertyForm> self(this);
    // std::nullopt opens the dialog with no entry to edit. The timeline dialog also receives the
    // context's assets.
    const std::optional<TimelineEntry> entry = TimelineEntryDialog::ask(window(), std::nullopt, m_context.assets);
    // items is the snapshot the list widget was built from. The written array is that snapshot's
    // JSON plus the new entry, so the whole list is rewritten.
    if (entry && self)
        writeList(QStringLiteral("entries"), appendListItem(itemListJson(items), entry->toJson()));
}

void SpecificPropertyForm::editTimelineEntry(const QList<TimelineEntry> &items, int position)
{
    // Checked here, and not only inside replaceListItem, because items[position] is read to fill
    // the dialog.
    if (position < 0 || position >= items.size())
        return;
    QPointer<SpecificPropertyForm> self(this);
    const std::optional<TimelineEntry> entry = TimelineEntryDialog::ask(window(), items[position], m_context.assets);
    if (entry && self)
        writeList(QStringLiteral("entries"), replaceListItem(itemListJson(items), position, entry->toJson()));
}

void SpecificPropertyForm::deleteTimelineEntry(const QList<TimelineEntry> &items, int position)
{
    // No bounds check here: removeListItem returns the array unchanged for a position outside it,
    // and that array is still written.
    writeList(QStringLiteral("entries"), removeListItem(itemListJson(items), position));
}

void SpecificPropertyForm::moveTimelineEntry(const QList<TimelineEntry> &items, int position, int step)
{
    // Same as moveEntry, written inline for the entries key.
    if (const std::optional<Json> moved = moveListItem(itemListJson(items), position, step))
        writeList(QStringLiteral("entries"), *moved);
}

void SpecificPropertyForm::reorderTimelineEntry(const QList<TimelineEntry> &items, int oldPosition, int newPosition)
{
    // The drop index counts the dragged row still in place, so it is turned into a step first.
    // Dragging row 0 to drop index 3 moves it by 2.
    moveTimelineEntry(items, oldPosition, dropMoveStep(oldPosition, newPosition));
}

PropertyFieldTable SpecificPropertyForm::timelineFields()
{
    // Option values are fractions of the page, stored as doubles with fraction labels. The thirds
    // are computed rather than written as rounded decimals.
    const PropertyDropdown::Options ratios{{1.0, QStringLiteral("1/1")},
                                           {0.5, QStringLiteral("1/2")},
                                           {1.0 / 3.0, QStringLiteral("1/3")},
                                           {2.0 / 3.0, QStringLiteral("2/3")},
                                           {0.75, QStringLiteral("3/4")}};
    // The entries list comes first, followed by the layout, font, scroll and colour fields in
    // display order.
    return {
        customField(QStringLiteral("entries"),
                    [](const Json &value, SpecificPropertyForm &form) -> QWidget * {
                        // Parsed once per widget build. Every callback below captures this parsed
                        // copy by value and the form by reference, so an action edits the list as
                        // it was when the widget was built.
                        const QList<TimelineEntry> entries = jsonTimelineEntryList(value);
                        // Among these forms, only the timeline list gets a reorder callback, which
                        // it uses for drag-and-drop.
                        return new TimelineEntryList(
                            entries,
                            {.add = [&form, entries] { form.addTimelineEntry(entries); },
                             .edit = [&form, entries](int position) { form.editTimelineEntry(entries, position); },
                             .remove = [&form, entries](int position) { form.deleteTimelineEntry(entries, position); },
                             .move = [&form, entries](int position,
                                                      int step) { form.moveTimelineEntry(entries, position, step); },
                             .reorder = [&form, entries](int from,
                                                         int to) { form.reorderTimelineEntry(entries, from, to); }});
                    }),
        switchField(QStringLiteral("左右交替"), QStringLiteral("alternate")),
        switchField(QStringLiteral("横向布局"), QStringLiteral("horizontal")),
        numberField(QStringLiteral("每页最大条目数（0 为全部）"), QStringLiteral("maxVisibleItems"),
                    {.min = 0, .max = 20, .writeMin = 0, .writeMax = 20, .whole = true}),
        selectField(QStringLiteral("条目占页比例"), QStringLiteral("itemSizeRatio"), ratios),
        numberField(QStringLiteral("日期字号"), QStringLiteral("dateFontSize"),
                    {.min = 8, .max = 64, .writeMin = 8, .writeMax = 64}),
        switchField(QStringLiteral("日期粗体"), QStringLiteral("dateBold")),
        fontField(QStringLiteral("全局字体"), QStringLiteral("fontFamily")),
        switchField(QStringLiteral("自动滚动"), QStringLiteral("autoScroll")),
        numberField(QStringLiteral("滚动停留秒数"), QStringLiteral("scrollIntervalSeconds"),
                    {.min = 1, .max = 3600, .writeMin = 1, .writeMax = 3600, .whole = true}),
        colorField(QStringLiteral("时间线颜色"), QStringLiteral("lineColor")),
        colorField(QStringLiteral("节点颜色"), QStringLiteral("nodeColor")),
        colorField(QStringLiteral("文字颜色"), QStringLiteral("textColor")),
        colorField(QStringLiteral("卡片背景"), QStringLiteral("cardColor")),
    };
}

// ---- Calendar ----

void SpecificPropertyForm::addCalendarEvent(const QList<CalendarEvent> &items)
{
    QPointer<SpecificPropertyForm> self(this);
    // Unlike the timeline dialog, the calendar dialog receives no assets.
    const std::optional<CalendarEvent> event = CalendarEventDialog::ask(window(), std::nullopt);
    // Same pattern as the timeline add: the result is written only if the form still exists after
    // the dialog closes.
    if (event && self)
        writeList(QStringLiteral("events"), appendListItem(itemListJson(items), event->toJson()));
}

void SpecificPropertyForm::editCalendarEvent(const QList<CalendarEvent> &items, int position)
{
    // Bounds are checked before items[position] is read to fill the dialog.
    if (position < 0 || position >= items.size())
        return;
    QPointer<SpecificPropertyForm> self(this);
    const std::optional<CalendarEvent> event = CalendarEventDialog::ask(window(), items[position]);
    if (event && self)
        writeList(QStringLiteral("events"), replaceListItem(itemListJson(items), position, event->toJson()));
}

void SpecificPropertyForm::deleteCalendarEvent(const QList<CalendarEvent> &items, int position)
{
    // Written even when position is off the list, with the array unchanged.
    writeList(QStringLiteral("events"), removeListItem(itemListJson(items), position));
}

void SpecificPropertyForm::moveCalendarEvent(const QList<CalendarEvent> &items, int position, int step)
{
    // Goes through moveEntry, which skips the write when the move is impossible.
    moveEntry(itemListJson(items), position, step, QStringLiteral("events"));
}

PropertyFieldTable SpecificPropertyForm::calendarFields()
{
    // qlonglong makes the stored values integers rather than doubles: 1 and 0.
    const PropertyDropdown::Options firstDays{{qlonglong(1), QStringLiteral("周一")},
                                              {qlonglong(0), QStringLiteral("周日")}};
    return {
        customField(QStringLiteral("events"),
                    [](const Json &value, SpecificPropertyForm &form) -> QWidget * {
                        // Parsed once per build. The row texts and actions below all index this
                        // copy.
                        const QList<CalendarEvent> events = jsonCalendarEventList(value);
                        // count comes from the parsed list, and the panel calls rowTitle and
                        // rowSubtitle only for i below count, so events[i] stays in range.
                        return new EntryListPanel({
                            .title = QStringLiteral("日历事件"),
                            .emptyText = QStringLiteral("暂无事件"),
                            .addLabel = QStringLiteral("添加事件"),
                            .count = int(events.size()),
                            .rowTitle = [events](int i) { return joined(events[i].date, ellipsis(events[i].title, 12)); },
                            .rowSubtitle = [events](int i) -> std::optional<QString> {
                                // Never returns nullopt: an empty description gives an empty
                                // subtitle. Descriptions over 24 characters are cut.
                                return ellipsis(events[i].description, 24);
                            },
                            .add = [&form, events] { form.addCalendarEvent(events); },
                            .edit = [&form, events](int position) { form.editCalendarEvent(events, position); },
                            .remove = [&form, events](int position) { form.deleteCalendarEvent(events, position); },
                            .move = [&form, events](int position,
                                                    int step) { form.moveCalendarEvent(events, position, step); },
                        });
                    }),
        textField(QStringLiteral("日历标题"), QStringLiteral("title")),
        selectField(QStringLiteral("每周起始日"), QStringLiteral("firstDayOfWeek"), firstDays),
        switchField(QStringLiteral("高亮今天"), QStringLiteral("showToday")),
        switchField(QStringLiteral("显示事件圆点"), QStringLiteral("showEventDots")),
        colorField(QStringLiteral("主题色"), QStringLiteral("accentColor")),
        colorField(QStringLiteral("文字颜色"), QStringLiteral("textColor")),
        colorField(QStringLiteral("背景颜色"), QStringLiteral("backgroundColor")),
        colorField(QStringLiteral("今天高亮色"), QStringLiteral("todayColor")),
    };
}

// ---- Meeting schedule ----

void SpecificPropertyForm::addMeetingItem(const QList<MeetingItem> &items)
{
    QPointer<SpecificPropertyForm> self(this);
    const std::optional<MeetingItem> meeting = MeetingItemDialog::ask(window(), std::nullopt);
    // Written only if a meeting was chosen and the form survived the dialog.
    if (meeting && self)
        writeList(QStringLiteral("meetings"), appendListItem(itemListJson(items), meeting->toJson()));
}

void SpecificPropertyForm::editMeetingItem(const QList<MeetingItem> &items, int position)
{
    // Bounds are checked before items[position] fills the dialog.
    if (position < 0 || position >= items.size())
        return;
    QPointer<SpecificPropertyForm> self(this);
    const std::optional<MeetingItem> meeting = MeetingItemDialog::ask(window(), items[position]);
    if (meeting && self)
        writeList(QStringLiteral("meetings"), replaceListItem(itemListJson(items), position, meeting->toJson()));
}

void SpecificPropertyForm::deleteMeetingItem(const QList<MeetingItem> &items, int position)
{
    // An out-of-range position rewrites the list unchanged.
    writeList(QStringLiteral("meetings"), removeListItem(itemListJson(items), position));
}

void SpecificPropertyForm::moveMeetingItem(const QList<MeetingItem> &items, int position, int step)
{
    // No write happens when the move would leave the list.
    moveEntry(itemListJson(items), position, step, QStringLiteral("meetings"));
}

PropertyFieldTable SpecificPropertyForm::meetingScheduleFields()
{
    // The meeting list field is placed before the shared schedule fields.
    return PropertyFieldTable{customField(
               QStringLiteral("meetings"),
               [](const Json &value, SpecificPropertyForm &form) -> QWidget * {
                   // Parsed once per build. The lambdas below capture this copy.
                   const QList<MeetingItem> meetings = jsonMeetingItemList(value);
                   return new EntryListPanel({
                       .title = QStringLiteral("会议条目"),
                       .emptyText = QStringLiteral("暂无会议日程"),
                       .addLabel = QStringLiteral("添加会议"),
                       .count = int(meetings.size()),
                       .rowTitle = [meetings](int i) {
                           // Start time, then the title cut to 16 characters.
                           return joined(meetings[i].startTime, ellipsis(meetings[i].title, 16));
                       },
                       .rowSubtitle = [meetings](int i) -> std::optional<QString> {
                           const MeetingItem &meeting = meetings[i];
                           // Without a location the subtitle is just the date. Otherwise date and
                           // location are joined by two spaces.
                           return meeting.location.isEmpty() ? meeting.date : joined(meeting.date, meeting.location);
                       },
                       .add = [&form, meetings] { form.addMeetingItem(meetings); },
                       .edit = [&form, meetings](int position) { form.editMeetingItem(meetings, position); },
                       .remove = [&form, meetings](int position) { form.deleteMeetingItem(meetings, position); },
                       .move = [&form, meetings](int position,
                                                 int step) { form.moveMeetingItem(meetings, position, step); },
                   });
               })} +
           scheduleFields(QStringLiteral("按日期分组"), QStringLiteral("showDateHeader"));
}

// ---- Duty schedule ----

void SpecificPropertyForm::addDutyShift(const QList<DutyShift> &items)
{
    QPointer<SpecificPropertyForm> self(this);
    const std::optional<DutyShift> shift = DutyShiftDialog::ask(window(), std::nullopt);
    // Written only if a shift was chosen and the form survived the dialog.
    if (shift && self)
        writeList(QStringLiteral("shifts"), appendListItem(itemListJson(items), shift->toJson()));
}

void SpecificPropertyForm::editDutyShift(const QList<DutyShift> &items, int position)
{
    // Bounds are checked before items[position] fills the dialog.
    if (position < 0 || position >= items.size())
        return;
    QPointer<SpecificPropertyForm> self(this);
    const std::optional<DutyShift> shift = DutyShiftDialog::ask(window(), items[position]);
    if (shift && self)
        writeList(QStringLiteral("shifts"), replaceListItem(itemListJson(items), position, shift->toJson()));
}

void SpecificPropertyForm::deleteDutyShift(const QList<DutyShift> &items, int position)
{
    // An out-of-range position rewrites the list unchanged.
    writeList(QStringLiteral("shifts"), removeListItem(itemListJson(items), position));
}

void SpecificPropertyForm::moveDutyShift(const QList<DutyShift> &items, int position, int step)
{
    // No write happens when the move would leave the list.
    moveEntry(itemListJson(items), position, step, QStringLiteral("shifts"));
}

PropertyFieldTable SpecificPropertyForm::dutyScheduleFields()
{
    // Same layout as the meeting form, with the duty schedule's own switch label and key.
    return PropertyFieldTable{customField(
               QStringLiteral("shifts"),
               [](const Json &value, SpecificPropertyForm &form) -> QWidget * {
                   // Parsed once per build. Each row and action indexes this copy.
                   const QList<DutyShift> shifts = jsonDutyShiftList(value);
                   return new EntryListPanel({
                       .title = QStringLiteral("值班条目"),
                       .emptyText = QStringLiteral("暂无值班安排"),
                       .addLabel = QStringLiteral("添加值班"),
                       .count = int(shifts.size()),
                       .rowTitle = [shifts](int i) { return joined(shifts[i].date, shifts[i].person); },
                       .rowSubtitle = [shifts](int i) -> std::optional<QString> {
                           const DutyShift &shift = shifts[i];
                           // An empty department leaves the time range alone. Otherwise the time
                           // range and department are joined.
                           return shift.department.isEmpty() ? shift.timeRange : joined(shift.timeRange, shift.department);
                       },
                       .add = [&form, shifts] { form.addDutyShift(shifts); },
                       .edit = [&form, shifts](int position) { form.editDutyShift(shifts, position); },
                       .remove = [&form, shifts](int position) { form.deleteDutyShift(shifts, position); },
                       .move = [&form, shifts](int position, int step) { form.moveDutyShift(shifts, position, step); },
                   });
               })} +
           scheduleFields(QStringLiteral("高亮今天"), QStringLiteral("showTodayHighlight"));
}

} // namespace orv
