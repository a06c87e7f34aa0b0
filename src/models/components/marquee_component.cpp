/*
 * Compiles the marquee model's reading and writing once, here.
 */
#include "models/components/marquee_component.h"

namespace orv {

template class ComponentModel<MarqueeComponent, ComponentType::marquee>;

} // namespace orv
