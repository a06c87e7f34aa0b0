/*
 * Compiles the duty schedule model's reading and writing once, here.
 */
#include "models/components/duty_schedule_component.h"

namespace orv {

template class ComponentModel<DutyScheduleComponent, ComponentType::dutySchedule>;

} // namespace orv
