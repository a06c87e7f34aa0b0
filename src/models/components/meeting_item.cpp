/*
 * Reads a JSON list of meetings through the shared record-list reader.
 */
#include "models/components/meeting_item.h"

namespace orv {

QList<MeetingItem> jsonMeetingItemList(const Json &value)
{
    return FieldReader::readRecordList<MeetingItem, QList<MeetingItem>>(value);
}

} // namespace orv
