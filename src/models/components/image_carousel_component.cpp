/*
 * Compiles the image carousel model's reading and writing once, here.
 */
#include "models/components/image_carousel_component.h"

namespace orv {

template class ComponentModel<ImageCarouselComponent, ComponentType::imageCarousel>;

} // namespace orv
