/*
 * Compiles the image model's reading and writing once, here.
 */
#include "models/components/image_component.h"

namespace orv {

template class ComponentModel<ImageComponent, ComponentType::image>;

} // namespace orv
