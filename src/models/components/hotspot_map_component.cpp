/*
 * Compiles the hotspot map model's reading and writing once, here.
 */
#include "models/components/hotspot_map_component.h"

namespace orv {

template class ComponentModel<HotspotMapComponent, ComponentType::hotspotMap>;

} // namespace orv
