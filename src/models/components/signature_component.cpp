/*
 * Instantiates the signature component's reading and writing here, matching the header's extern
 * declaration.
 */
#include "models/components/signature_component.h"

namespace orv {

template class ComponentModel<SignatureComponent, ComponentType::signature>;

} // namespace orv
