/*
 * Instantiates the QR code component's reading and writing here, matching the header's extern
 * declaration.
 */
#include "models/components/qr_code_component.h"

namespace orv {

template class ComponentModel<QrCodeComponent, ComponentType::qrCode>;

} // namespace orv
