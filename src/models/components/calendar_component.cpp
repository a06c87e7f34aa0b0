/*
 * Compiles the calendar model's reading and writing once, here.
 */
#include "models/components/calendar_component.h"

namespace orv {

template class ComponentModel<CalendarComponent, ComponentType::calendar>;

} // namespace orv
