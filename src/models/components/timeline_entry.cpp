/*
 * Turns a JSON list into timeline entries, skipping items that are not objects.
 */
#include "models/components/timeline_entry.h"

namespace orv {

QList<TimelineEntry> jsonTimelineEntryList(const Json &value)
{
    return FieldReader::readRecordList<TimelineEntry, QList<TimelineEntry>>(value);
}

} // namespace orv
