/*
 * Compiles the image-text detail model's reading and writing once, here.
 */
#include "models/components/image_text_detail_component.h"

namespace orv {

template class ComponentModel<ImageTextDetailComponent, ComponentType::imageTextDetail>;

} // namespace orv
