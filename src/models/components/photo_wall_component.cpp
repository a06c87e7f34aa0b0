/*
 * Compiles the photo wall model's reading and writing once, here.
 */
#include "models/components/photo_wall_component.h"

namespace orv {

template class ComponentModel<PhotoWallComponent, ComponentType::photoWall>;

} // namespace orv
