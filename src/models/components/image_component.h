#pragma once

#include "models/base_component.h"

namespace orv {

// A picture from a stored file or a network address.
struct ImageComponent final : ComponentModel<ImageComponent, ComponentType::image>
{
    QString source; // storage-relative path or network address; empty shows a placeholder
    // As set by property editing; the view tells file from address by the source itself.
    MediaSourceType sourceType = MediaSourceType::local;
    ComponentFit fit = ComponentFit::fill;
    double radius = 0;
    ButtonActionModel action;

    template <class F>
    void fields(F &f)
    {
        f("source", source);
        f("sourceType", sourceType);
        f("fit", fit);
        f("radius", radius);
        f("action", action);
    }
    bool operator==(const ImageComponent &) const = default;
};

// Reading and writing are compiled once, in the source file.
extern template class ComponentModel<ImageComponent, ComponentType::image>;

} // namespace orv
