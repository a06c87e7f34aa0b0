// The forms of the timeline, calendar, meeting schedule and duty schedule, and the
// operations on their item lists.

#include "editor/property/item_dialogs.h"
#include "editor/property/item_list_edits.h"
#include "editor/property/item_list_panels.h"
#include "editor/property/specific_property_form.h"
#include "models/components/calendar_component.h"
#include "models/components/duty_schedule_component.h"
#include "models/components/meeting_schedule_component.h"
#include "models/components/timeline_component.h"
#include "widgets/property/property_controls.h"

#include <QPointer>

#include <cmath>

namespace orv {

namespace {

// A whole number: the nearest integer, halves away from zero, clamped.
std::int64_t wholeNumber(double value, int min, int max)
{
    return std::clamp<std::int64_t>(std::int64_t(std::round(value)), min, max);
}

// The controls that write one key each through the form.
struct FieldMaker
{
    SpecificPropertyForm &form;

    QWidget *toggle(const QString &label, const char *key, bool value) const
    {
        return new PropertySwitch(label, value, [&form = form, key](bool on) { form.patch(Json{{key, on}}); });
    }
    QWidget *text(const QString &label, const char *key, const QString &value) const
    {
        return new PropertyTextField(label, value, [&form = form, key](const QString &typed) {
            form.patch(Json{{key, toJsonValue(typed)}});
        });
    }
    QWidget *color(const QString &label, const char *key, Argb value) const
    {
        return new PropertyColorField(label, value, [&form = form, key](Argb argb) {
            form.patch(Json{{key, argb}});
        });
    }
};

// The title, switch and four colours that the meeting and duty schedules share after their list.
template <class Component>
QList<QWidget *> scheduleFields(const FieldMaker &make, const Component &component, const QString &switchLabel,
                                const char *switchKey, bool switchValue)
{
    return {make.text(QStringLiteral("标题"), "title", component.title),
            make.toggle(switchLabel, switchKey, switchValue),
            make.color(QStringLiteral("标题栏颜色"), "headerColor", component.headerColor),
            make.color(QStringLiteral("文字颜色"), "textColor", component.textColor),
            make.color(QStringLiteral("背景颜色"), "backgroundColor", component.backgroundColor),
            make.color(QStringLiteral("主题色"), "accentColor", component.accentColor)};
}

QString joined(const QString &first, const QString &second)
{
    return first + QStringLiteral("  ") + second;
}

} // namespace

QString SpecificPropertyForm::ellipsis(const QString &text, int maxLength)
{
    if (text.size() <= maxLength)
        return text;
    return text.left(maxLength) + QChar(0x2026);
}

bool SpecificPropertyForm::writeList(const QString &key, const Json &items)
{
    return patch(Json{{key.toStdString(), items}});
}

void SpecificPropertyForm::moveEntry(const Json &items, int position, int step, const QString &key)
{
    if (const std::optional<Json> moved = moveListItem(items, position, step))
        writeList(key, *moved);
}

// ---- Timeline ----

void SpecificPropertyForm::addTimelineEntry(const QList<TimelineEntry> &items)
{
    QPointer<SpecificPropertyForm> self(this);
    const std::optional<TimelineEntry> entry = TimelineEntryDialog::ask(window(), std::nullopt, m_context.assets);
    if (entry && self)
        writeList(QStringLiteral("entries"), appendListItem(itemListJson(items), entry->toJson()));
}

void SpecificPropertyForm::editTimelineEntry(const QList<TimelineEntry> &items, int position)
{
    if (position < 0 || position >= items.size())
        return;
    QPointer<SpecificPropertyForm> self(this);
    const std::optional<TimelineEntry> entry = TimelineEntryDialog::ask(window(), items[position], m_context.assets);
    if (entry && self)
        writeList(QStringLiteral("entries"), replaceListItem(itemListJson(items), position, entry->toJson()));
}

void SpecificPropertyForm::deleteTimelineEntry(const QList<TimelineEntry> &items, int position)
{
    writeList(QStringLiteral("entries"), removeListItem(itemListJson(items), position));
}

void SpecificPropertyForm::moveTimelineEntry(const QList<TimelineEntry> &items, int position, int step)
{
    if (const std::optional<Json> moved = moveListItem(itemListJson(items), position, step))
        writeList(QStringLiteral("entries"), *moved);
}

void SpecificPropertyForm::reorderTimelineEntry(const QList<TimelineEntry> &items, int oldPosition, int newPosition)
{
    moveTimelineEntry(items, oldPosition, dropMoveStep(oldPosition, newPosition));
}

QList<QWidget *> SpecificPropertyForm::timelineFields(const TimelineComponent &component, SpecificPropertyForm &form)
{
    const FieldMaker make{form};
    const QList<TimelineEntry> entries = component.entries;
    auto *list = new TimelineEntryList(
        entries, {.add = [&form, entries] { form.addTimelineEntry(entries); },
                  .edit = [&form, entries](int position) { form.editTimelineEntry(entries, position); },
                  .remove = [&form, entries](int position) { form.deleteTimelineEntry(entries, position); },
                  .move = [&form, entries](int position, int step) { form.moveTimelineEntry(entries, position, step); },
                  .reorder = [&form, entries](int from, int to) { form.reorderTimelineEntry(entries, from, to); }});
    const PropertyDropdown::Options ratios{{1.0, QStringLiteral("1/1")},
                                           {0.5, QStringLiteral("1/2")},
                                           {1.0 / 3.0, QStringLiteral("1/3")},
                                           {2.0 / 3.0, QStringLiteral("2/3")},
                                           {0.75, QStringLiteral("3/4")}};
    return {
        list,
        make.toggle(QStringLiteral("左右交替"), "alternate", component.alternate),
        make.toggle(QStringLiteral("横向布局"), "horizontal", component.horizontal),
        new PropertyNumberField(
            QStringLiteral("每页最大条目数（0 为全部）"), component.maxVisibleItems,
            [&form](double value) { form.patch(Json{{"maxVisibleItems", wholeNumber(value, 0, 20)}}); }, 0, 20),
        new PropertyDropdown(QStringLiteral("条目占页比例"), QVariant(component.itemSizeRatio), ratios,
                             [&form](const QVariant &value) { form.patch(Json{{"itemSizeRatio", value.toDouble()}}); }),
        new PropertyNumberField(
            QStringLiteral("日期字号"), component.dateFontSize,
            [&form](double value) { form.patch(Json{{"dateFontSize", std::clamp(value, 8.0, 64.0)}}); }, 8, 64),
        make.toggle(QStringLiteral("日期粗体"), "dateBold", component.dateBold),
        new PropertyFontField(QStringLiteral("全局字体"), component.fontFamily,
                              [&form](const QString &family) { form.patch(Json{{"fontFamily", toJsonValue(family)}}); }),
        make.toggle(QStringLiteral("自动滚动"), "autoScroll", component.autoScroll),
        new PropertyNumberField(
            QStringLiteral("滚动停留秒数"), component.scrollIntervalSeconds,
            [&form](double value) { form.patch(Json{{"scrollIntervalSeconds", wholeNumber(value, 1, 3600)}}); }, 1,
            3600),
        make.color(QStringLiteral("时间线颜色"), "lineColor", component.lineColor),
        make.color(QStringLiteral("节点颜色"), "nodeColor", component.nodeColor),
        make.color(QStringLiteral("文字颜色"), "textColor", component.textColor),
        make.color(QStringLiteral("卡片背景"), "cardColor", component.cardColor),
    };
}

// ---- Calendar ----

void SpecificPropertyForm::addCalendarEvent(const QList<CalendarEvent> &items)
{
    QPointer<SpecificPropertyForm> self(this);
    const std::optional<CalendarEvent> event = CalendarEventDialog::ask(window(), std::nullopt);
    if (event && self)
        writeList(QStringLiteral("events"), appendListItem(itemListJson(items), event->toJson()));
}

void SpecificPropertyForm::editCalendarEvent(const QList<CalendarEvent> &items, int position)
{
    if (position < 0 || position >= items.size())
        return;
    QPointer<SpecificPropertyForm> self(this);
    const std::optional<CalendarEvent> event = CalendarEventDialog::ask(window(), items[position]);
    if (event && self)
        writeList(QStringLiteral("events"), replaceListItem(itemListJson(items), position, event->toJson()));
}

void SpecificPropertyForm::deleteCalendarEvent(const QList<CalendarEvent> &items, int position)
{
    writeList(QStringLiteral("events"), removeListItem(itemListJson(items), position));
}

void SpecificPropertyForm::moveCalendarEvent(const QList<CalendarEvent> &items, int position, int step)
{
    moveEntry(itemListJson(items), position, step, QStringLiteral("events"));
}

QList<QWidget *> SpecificPropertyForm::calendarFields(const CalendarComponent &component, SpecificPropertyForm &form)
{
    const FieldMaker make{form};
    const QList<CalendarEvent> events = component.events;
    auto *list = new EntryListPanel({
        .title = QStringLiteral("日历事件"),
        .emptyText = QStringLiteral("暂无事件"),
        .addLabel = QStringLiteral("添加事件"),
        .count = int(events.size()),
        .rowTitle = [events](int i) { return joined(events[i].date, ellipsis(events[i].title, 12)); },
        .rowSubtitle = [events](int i) -> std::optional<QString> { return ellipsis(events[i].description, 24); },
        .add = [&form, events] { form.addCalendarEvent(events); },
        .edit = [&form, events](int position) { form.editCalendarEvent(events, position); },
        .remove = [&form, events](int position) { form.deleteCalendarEvent(events, position); },
        .move = [&form, events](int position, int step) { form.moveCalendarEvent(events, position, step); },
    });
    const PropertyDropdown::Options firstDays{{qlonglong(1), QStringLiteral("周一")}, {qlonglong(0), QStringLiteral("周日")}};
    return {
        list,
        make.text(QStringLiteral("日历标题"), "title", component.title),
        new PropertyDropdown(QStringLiteral("每周起始日"), QVariant(qlonglong(component.firstDayOfWeek)), firstDays,
                             [&form](const QVariant &value) { form.patch(Json{{"firstDayOfWeek", value.toInt()}}); }),
        make.toggle(QStringLiteral("高亮今天"), "showToday", component.showToday),
        make.toggle(QStringLiteral("显示事件圆点"), "showEventDots", component.showEventDots),
        make.color(QStringLiteral("主题色"), "accentColor", component.accentColor),
        make.color(QStringLiteral("文字颜色"), "textColor", component.textColor),
        make.color(QStringLiteral("背景颜色"), "backgroundColor", component.backgroundColor),
        make.color(QStringLiteral("今天高亮色"), "todayColor", component.todayColor),
    };
}

// ---- Meeting schedule ----

void SpecificPropertyForm::addMeetingItem(const QList<MeetingItem> &items)
{
    QPointer<SpecificPropertyForm> self(this);
    const std::optional<MeetingItem> meeting = MeetingItemDialog::ask(window(), std::nullopt);
    if (meeting && self)
        writeList(QStringLiteral("meetings"), appendListItem(itemListJson(items), meeting->toJson()));
}

void SpecificPropertyForm::editMeetingItem(const QList<MeetingItem> &items, int position)
{
    if (position < 0 || position >= items.size())
        return;
    QPointer<SpecificPropertyForm> self(this);
    const std::optional<MeetingItem> meeting = MeetingItemDialog::ask(window(), items[position]);
    if (meeting && self)
        writeList(QStringLiteral("meetings"), replaceListItem(itemListJson(items), position, meeting->toJson()));
}

void SpecificPropertyForm::deleteMeetingItem(const QList<MeetingItem> &items, int position)
{
    writeList(QStringLiteral("meetings"), removeListItem(itemListJson(items), position));
}

void SpecificPropertyForm::moveMeetingItem(const QList<MeetingItem> &items, int position, int step)
{
    moveEntry(itemListJson(items), position, step, QStringLiteral("meetings"));
}

QList<QWidget *> SpecificPropertyForm::meetingScheduleFields(const MeetingScheduleComponent &component,
                                                             SpecificPropertyForm &form)
{
    const QList<MeetingItem> meetings = component.meetings;
    auto *list = new EntryListPanel({
        .title = QStringLiteral("会议条目"),
        .emptyText = QStringLiteral("暂无会议日程"),
        .addLabel = QStringLiteral("添加会议"),
        .count = int(meetings.size()),
        .rowTitle = [meetings](int i) { return joined(meetings[i].startTime, ellipsis(meetings[i].title, 16)); },
        .rowSubtitle = [meetings](int i) -> std::optional<QString> {
            const MeetingItem &meeting = meetings[i];
            return meeting.location.isEmpty() ? meeting.date : joined(meeting.date, meeting.location);
        },
        .add = [&form, meetings] { form.addMeetingItem(meetings); },
        .edit = [&form, meetings](int position) { form.editMeetingItem(meetings, position); },
        .remove = [&form, meetings](int position) { form.deleteMeetingItem(meetings, position); },
        .move = [&form, meetings](int position, int step) { form.moveMeetingItem(meetings, position, step); },
    });
    return QList<QWidget *>{list} + scheduleFields(FieldMaker{form}, component, QStringLiteral("按日期分组"),
                                                   "showDateHeader", component.showDateHeader);
}

// ---- Duty schedule ----

void SpecificPropertyForm::addDutyShift(const QList<DutyShift> &items)
{
    QPointer<SpecificPropertyForm> self(this);
    const std::optional<DutyShift> shift = DutyShiftDialog::ask(window(), std::nullopt);
    if (shift && self)
        writeList(QStringLiteral("shifts"), appendListItem(itemListJson(items), shift->toJson()));
}

void SpecificPropertyForm::editDutyShift(const QList<DutyShift> &items, int position)
{
    if (position < 0 || position >= items.size())
        return;
    QPointer<SpecificPropertyForm> self(this);
    const std::optional<DutyShift> shift = DutyShiftDialog::ask(window(), items[position]);
    if (shift && self)
        writeList(QStringLiteral("shifts"), replaceListItem(itemListJson(items), position, shift->toJson()));
}

void SpecificPropertyForm::deleteDutyShift(const QList<DutyShift> &items, int position)
{
    writeList(QStringLiteral("shifts"), removeListItem(itemListJson(items), position));
}

void SpecificPropertyForm::moveDutyShift(const QList<DutyShift> &items, int position, int step)
{
    moveEntry(itemListJson(items), position, step, QStringLiteral("shifts"));
}

QList<QWidget *> SpecificPropertyForm::dutyScheduleFields(const DutyScheduleComponent &component,
                                                          SpecificPropertyForm &form)
{
    const QList<DutyShift> shifts = component.shifts;
    auto *list = new EntryListPanel({
        .title = QStringLiteral("值班条目"),
        .emptyText = QStringLiteral("暂无值班安排"),
        .addLabel = QStringLiteral("添加值班"),
        .count = int(shifts.size()),
        .rowTitle = [shifts](int i) { return joined(shifts[i].date, shifts[i].person); },
        .rowSubtitle = [shifts](int i) -> std::optional<QString> {
            const DutyShift &shift = shifts[i];
            return shift.department.isEmpty() ? shift.timeRange : joined(shift.timeRange, shift.department);
        },
        .add = [&form, shifts] { form.addDutyShift(shifts); },
        .edit = [&form, shifts](int position) { form.editDutyShift(shifts, position); },
        .remove = [&form, shifts](int position) { form.deleteDutyShift(shifts, position); },
        .move = [&form, shifts](int position, int step) { form.moveDutyShift(shifts, position, step); },
    });
    return QList<QWidget *>{list} + scheduleFields(FieldMaker{form}, component, QStringLiteral("高亮今天"),
                                                   "showTodayHighlight", component.showTodayHighlight);
}

} // namespace orv
