#pragma once

#include "models/shared_records.h"

namespace orv {

// What is drawn behind a page's components. `video` is reserved and shown as `color`;
// an `image` background with an empty source also shows `color`.
struct PageBackgroundModel : JsonRecordBase<PageBackgroundModel>
{
    PageBackgroundType type = PageBackgroundType::color;
    Argb color = 0xFF101216;
    QString source; // storage-relative path or network address
    ComponentFit fit = ComponentFit::cover;
    GradientModel gradient;

    template <class F>
    void fields(F &f)
    {
        f("type", type);
        f("color", color);
        f("source", source);
        f("fit", fit);
        f("gradient", gradient);
    }
    bool operator==(const PageBackgroundModel &) const = default;
};

} // namespace orv
