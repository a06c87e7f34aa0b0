/*
 * Compiles the mixed carousel model's reading and writing once, here.
 */
#include "models/components/mixed_carousel_component.h"

namespace orv {

template class ComponentModel<MixedCarouselComponent, ComponentType::mixedCarousel>;

} // namespace orv
