/*
 * Compiles the count-up model's reading and writing once, here.
 */
#include "models/components/count_up_component.h"

namespace orv {

template class ComponentModel<CountUpComponent, ComponentType::countUp>;

} // namespace orv
