/*
 * Compiles the PDF model's reading and writing once, here.
 */
#include "models/components/pdf_component.h"

namespace orv {

template class ComponentModel<PdfComponent, ComponentType::pdf>;

} // namespace orv
