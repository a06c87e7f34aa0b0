#pragma once

#include "models/field_io.h"

#include <QList>

namespace orv {

// One event of a calendar. The date is kept as text; views match it as yyyy-MM-dd.
struct CalendarEvent : JsonRecordBase<CalendarEvent>
{
    QString date;
    QString title;
    QString description;
    Argb color = 0xFF2E7CF6;

    template <class F>
    void fields(F &f)
    {
        f("date", date);
        f("title", title);
        f("description", description);
        f("color", color);
    }
    bool operator==(const CalendarEvent &) const = default;
};

// The object items of a JSON list, in order; anything that is not a list gives none.
QList<CalendarEvent> jsonCalendarEventList(const Json &value);

} // namespace orv
