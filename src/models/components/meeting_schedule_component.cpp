/*
 * Compiles the meeting schedule model's reading and writing once, here.
 */
#include "models/components/meeting_schedule_component.h"

namespace orv {

template class ComponentModel<MeetingScheduleComponent, ComponentType::meetingSchedule>;

} // namespace orv
