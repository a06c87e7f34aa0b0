/*
 * Compiles the page-flip model's reading and writing once, here.
 */
#include "models/components/page_flip_component.h"

namespace orv {

template class ComponentModel<PageFlipComponent, ComponentType::pageFlip>;

} // namespace orv
