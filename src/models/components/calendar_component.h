/*
 * Holds a month calendar: its events plus a title, the first weekday, today and event-dot
 * switches, and four colors. The fields template hands each member to a visitor under its JSON
 * key, and the ComponentModel base uses that list for reading and writing. The extern declaration
 * below keeps that work in the source file.
 */
#pragma once

#include "models/base_component.h"
#include "models/components/calendar_event.h"

namespace orv {

// A month calendar with events.
struct CalendarComponent final : ComponentModel<CalendarComponent, ComponentType::calendar>
{
    QList<CalendarEvent> events;
    QString title = QStringLiteral("日历");
    std::int64_t firstDayOfWeek = 1; // 1 Monday, 0 Sunday; held as read
    bool showToday = true;
    bool showEventDots = true;
    Argb accentColor = 0xFF2E7CF6;
    Argb textColor = 0xFF1F2937;
    Argb backgroundColor = 0xFFFFFFFF;
    Argb todayColor = 0xFFFF7043;

    template <class F>
    void fields(F &f)
    {
        f("events", events);
        f("title", title);
        f("firstDayOfWeek", firstDayOfWeek);
        f("showToday", showToday);
        f("showEventDots", showEventDots);
        f("accentColor", accentColor);
        f("textColor", textColor);
        f("backgroundColor", backgroundColor);
        f("todayColor", todayColor);
    }
    // Compares member by member, each event through CalendarEvent's own equality, so a change to
    // any field or event makes two calendars unequal.
    bool operator==(const CalendarComponent &) const = default;
};

// Stops each including file from building its own copy; calendar_component.cpp provides it.
extern template class ComponentModel<CalendarComponent, ComponentType::calendar>;

} // namespace orv
