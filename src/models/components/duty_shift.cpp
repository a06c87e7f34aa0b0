/*
 * Reads a JSON list of duty shifts through the shared record-list reader.
 */
#include "models/components/duty_shift.h"

namespace orv {

QList<DutyShift> jsonDutyShiftList(const Json &value)
{
    return FieldReader::readRecordList<DutyShift, QList<DutyShift>>(value);
}

} // namespace orv
