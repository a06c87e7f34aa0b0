/*
 * Compiles AudioComponent's reading, writing, copying and equality here, once.
 */
#include "models/components/audio_component.h"

namespace orv {

template class ComponentModel<AudioComponent, ComponentType::audio>;

} // namespace orv
