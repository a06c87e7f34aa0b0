#pragma once

#include "models/base_component.h"

namespace orv {

// A wall of photos shown in one of five effects.
struct PhotoWallComponent final : ComponentModel<PhotoWallComponent, ComponentType::photoWall>
{
    QStringList images;
    int columns = 3;
    double spacing = 6; // held as read, negatives included
    ComponentFit fit = ComponentFit::cover;
    bool animated = true;    // grid tiles zoom slowly
    bool horizontal = false; // grid runs and scrolls horizontally
    double scrollSpeed = 40; // grid scroll in pixels per second; 0: none
    int intervalSeconds = 5; // book page turns; below 1: none
    PhotoWallEffect effect = PhotoWallEffect::grid;

    template <class F>
    void fields(F &f)
    {
        f("images", images);
        f("columns", columns, Range{1, 8});
        f("spacing", spacing);
        f("fit", fit);
        f("animated", animated);
        f("horizontal", horizontal);
        f("scrollSpeed", scrollSpeed, Range{0, 300});
        f("intervalSeconds", intervalSeconds, Range{0, 3600});
        f("effect", effect);
    }
    bool operator==(const PhotoWallComponent &) const = default;
};

extern template class ComponentModel<PhotoWallComponent, ComponentType::photoWall>;

} // namespace orv
