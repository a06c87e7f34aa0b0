#pragma once

#include "models/base_component.h"
#include "models/components/hotspot_model.h"

namespace orv {

// An image with tappable hotspots. Its fit is stored as "imageFit", not "fit".
struct HotspotMapComponent final : ComponentModel<HotspotMapComponent, ComponentType::hotspotMap>
{
    QString source;
    ComponentFit imageFit = ComponentFit::fill;
    bool showLabels = true;
    double hotspotSize = 18; // marker diameter
    QList<HotspotModel> hotspots;

    template <class F>
    void fields(F &f)
    {
        f("source", source);
        f("imageFit", imageFit);
        f("showLabels", showLabels);
        f("hotspotSize", hotspotSize, Range{8, 60});
        f("hotspots", hotspots);
    }
    bool operator==(const HotspotMapComponent &) const = default;
};

extern template class ComponentModel<HotspotMapComponent, ComponentType::hotspotMap>;

} // namespace orv
