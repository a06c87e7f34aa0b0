/*
 * Instantiates the video carousel's reading and writing here, matching the header's extern
 * declaration.
 */
#include "models/components/video_carousel_component.h"

namespace orv {

template class ComponentModel<VideoCarouselComponent, ComponentType::videoCarousel>;

} // namespace orv
