#pragma once

#include "models/base_component.h"

namespace orv {

// A book of pages: each image source is one page, each PDF source gives all its pages.
struct PageFlipComponent final : ComponentModel<PageFlipComponent, ComponentType::pageFlip>
{
    QStringList pages;
    ComponentFit fit = ComponentFit::contain;
    bool doublePage = false; // two pages side by side as a spread

    template <class F>
    void fields(F &f)
    {
        f("pages", pages);
        f("fit", fit);
        f("doublePage", doublePage);
    }
    bool operator==(const PageFlipComponent &) const = default;
};

extern template class ComponentModel<PageFlipComponent, ComponentType::pageFlip>;

} // namespace orv
