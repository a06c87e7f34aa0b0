/*
 * Instantiates the video wall's reading and writing here, matching the header's extern
 * declaration.
 */
#include "models/components/video_wall_component.h"

namespace orv {

template class ComponentModel<VideoWallComponent, ComponentType::videoWall>;

} // namespace orv
