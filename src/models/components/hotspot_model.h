#pragma once

#include "models/shared_records.h"

#include <QList>

namespace orv {

// One hotspot of a hotspot map; x and y are fractions of the component's box.
struct HotspotModel : JsonRecordBase<HotspotModel>
{
    QString id; // opaque, unique within its map by convention only
    QString label = QStringLiteral("热点");
    double x = 0.5;
    double y = 0.5;
    QString detail;
    Argb color = 0xFFFF5B6A;
    ButtonActionModel action; // none opens the detail

    template <class F>
    void fields(F &f)
    {
        f("id", id);
        f("label", label);
        f("x", x, Range{0, 1});
        f("y", y, Range{0, 1});
        f("detail", detail);
        f("color", color);
        f("action", action);
    }
    bool operator==(const HotspotModel &) const = default;
};

// The object items of a JSON list, in order; anything that is not a list gives none.
QList<HotspotModel> jsonHotspots(const Json &value);

} // namespace orv
