#pragma once

#include "models/field_io.h"

#include <QList>

namespace orv {

// One meeting of a meeting schedule. Dates and times are free texts, never parsed.
struct MeetingItem : JsonRecordBase<MeetingItem>
{
    QString date;
    QString startTime;
    QString endTime;
    QString title;
    QString location;
    QString host;
    QString attendees;
    QString description;
    Argb color = 0xFF2E7CF6;

    template <class F>
    void fields(F &f)
    {
        f("date", date);
        f("startTime", startTime);
        f("endTime", endTime);
        f("title", title);
        f("location", location);
        f("host", host);
        f("attendees", attendees);
        f("description", description);
        f("color", color);
    }
    bool operator==(const MeetingItem &) const = default;
};

// The object items of a JSON list, in order; anything that is not a list gives none.
QList<MeetingItem> jsonMeetingItemList(const Json &value);

} // namespace orv
