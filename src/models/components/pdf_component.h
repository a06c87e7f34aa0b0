#pragma once

#include "models/base_component.h"

namespace orv {

// A PDF document from the store.
struct PdfComponent final : ComponentModel<PdfComponent, ComponentType::pdf>
{
    QString source; // storage-relative path of an imported PDF
    // Counted from 1 and kept as read, so 0, negatives and pages past the end survive a
    // save; the view opens page 1 when it is below 1.
    std::int64_t startPage = 1;
    bool allowSwipe = true;
    bool allowZoom = true;

    template <class F>
    void fields(F &f)
    {
        f("source", source);
        f("startPage", startPage);
        f("allowSwipe", allowSwipe);
        f("allowZoom", allowZoom);
    }
    bool operator==(const PdfComponent &) const = default;
};

// Reading and writing are compiled once, in the source file.
extern template class ComponentModel<PdfComponent, ComponentType::pdf>;

} // namespace orv
