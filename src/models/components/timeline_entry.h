#pragma once

#include "models/field_io.h"

#include <QList>

namespace orv {

// One entry of a timeline; the date is a free label, never parsed.
struct TimelineEntry : JsonRecordBase<TimelineEntry>
{
    QString date;
    QString title;
    QString description;
    QString image; // optional image source

    template <class F>
    void fields(F &f)
    {
        f("date", date);
        f("title", title);
        f("description", description);
        f("image", image);
    }
    bool operator==(const TimelineEntry &) const = default;
};

// The object items of a JSON list, in order; anything that is not a list gives none.
QList<TimelineEntry> jsonTimelineEntryList(const Json &value);

} // namespace orv
