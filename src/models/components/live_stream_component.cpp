/*
 * Compiles the live stream model's reading and writing once, here.
 */
#include "models/components/live_stream_component.h"

namespace orv {

template class ComponentModel<LiveStreamComponent, ComponentType::liveStream>;

} // namespace orv
