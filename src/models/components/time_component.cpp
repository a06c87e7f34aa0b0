/*
 * Instantiates the time component's reading and writing here, matching the header's extern
 * declaration.
 */
#include "models/components/time_component.h"

namespace orv {

template class ComponentModel<TimeComponent, ComponentType::time>;

} // namespace orv
