/*
 * Instantiates the text component's reading and writing here, matching the header's extern
 * declaration.
 */
#include "models/components/text_component.h"

namespace orv {

template class ComponentModel<TextComponent, ComponentType::text>;

} // namespace orv
