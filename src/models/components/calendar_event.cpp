/*
 * Reads a JSON list of calendar events through the shared record-list reader.
 */
#include "models/components/calendar_event.h"

namespace orv {

QList<CalendarEvent> jsonCalendarEventList(const Json &value)
{
    return FieldReader::readRecordList<CalendarEvent, QList<CalendarEvent>>(value);
}

} // namespace orv
