#pragma once

#include "models/field_io.h"

namespace orv {

// A design size in design units (the units of component geometry).
struct DesignResolution : JsonRecordBase<DesignResolution>
{
    double width = 1920;
    double height = 1080;

    static DesignResolution landscapeDefault() { return {{}, 1920, 1080}; }
    static DesignResolution portraitDefault() { return {{}, 1080, 1920}; }

    template <class F>
    void fields(F &f)
    {
        f("width", width);
        f("height", height);
    }
    bool operator==(const DesignResolution &) const = default;
};

} // namespace orv
