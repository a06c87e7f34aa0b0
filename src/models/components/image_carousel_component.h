#pragma once

#include "models/base_component.h"

namespace orv {

// Images shown one after another.
struct ImageCarouselComponent final
    : ComponentModel<ImageCarouselComponent, ComponentType::imageCarousel>
{
    QStringList images; // storage-relative paths or network addresses, in showing order
    double intervalSeconds = 5; // not clamped
    CarouselTransition transition = CarouselTransition::slide;
    CarouselIndicatorStyle indicatorStyle = CarouselIndicatorStyle::dots;
    ComponentFit fit = ComponentFit::fill;

    template <class F>
    void fields(F &f)
    {
        f("images", images);
        f("intervalSeconds", intervalSeconds);
        f("transition", transition);
        f("indicatorStyle", indicatorStyle);
        f("fit", fit);
    }
    bool operator==(const ImageCarouselComponent &) const = default;
};

// Reading and writing are compiled once, in the source file.
extern template class ComponentModel<ImageCarouselComponent, ComponentType::imageCarousel>;

} // namespace orv
