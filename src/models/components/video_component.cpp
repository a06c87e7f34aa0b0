/*
 * Instantiates the video component's reading and writing here, matching the header's extern
 * declaration.
 */
#include "models/components/video_component.h"

namespace orv {

template class ComponentModel<VideoComponent, ComponentType::video>;

} // namespace orv
