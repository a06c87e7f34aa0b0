/*
 * Compiles ButtonComponent's reading, writing, copying and equality here, once.
 */
#include "models/components/button_component.h"

namespace orv {

template class ComponentModel<ButtonComponent, ComponentType::button>;

} // namespace orv
