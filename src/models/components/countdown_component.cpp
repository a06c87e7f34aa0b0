/*
 * Compiles the countdown model's reading and writing once, here.
 */
#include "models/components/countdown_component.h"

namespace orv {

template class ComponentModel<CountdownComponent, ComponentType::countdown>;

} // namespace orv
