/*
 * Compiles ArtTextComponent's reading, writing, copying and equality here, once.
 */
#include "models/components/art_text_component.h"

namespace orv {

template class ComponentModel<ArtTextComponent, ComponentType::artText>;

} // namespace orv
