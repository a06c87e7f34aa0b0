#pragma once

#include "models/base_component.h"

namespace orv {

// A carousel that plays images and videos in turn; each source's kind is told by its name.
struct MixedCarouselComponent final
    : ComponentModel<MixedCarouselComponent, ComponentType::mixedCarousel>
{
    QStringList sources;
    double intervalSeconds = 8; // held as read, zero and negatives included
    ComponentFit fit = ComponentFit::fill;
    CarouselIndicatorStyle indicatorStyle = CarouselIndicatorStyle::dots;

    template <class F>
    void fields(F &f)
    {
        f("sources", sources);
        f("intervalSeconds", intervalSeconds);
        f("fit", fit);
        f("indicatorStyle", indicatorStyle);
    }
    bool operator==(const MixedCarouselComponent &) const = default;
};

extern template class ComponentModel<MixedCarouselComponent, ComponentType::mixedCarousel>;

} // namespace orv
