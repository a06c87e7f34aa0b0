/*
 * Instantiates the timeline component's reading and writing here, matching the header's extern
 * declaration.
 */
#include "models/components/timeline_component.h"

namespace orv {

template class ComponentModel<TimelineComponent, ComponentType::timeline>;

} // namespace orv
