#pragma once

#include "models/base_component.h"
#include "models/components/timeline_entry.h"

namespace orv {

// A line of dated entries.
struct TimelineComponent final : ComponentModel<TimelineComponent, ComponentType::timeline>
{
    QList<TimelineEntry> entries;
    bool alternate = true; // cards alternate between the two sides of the line
    bool horizontal = false;
    int maxVisibleItems = 0; // entries per view; 0 or not below the count: all in one view
    double itemSizeRatio = 1;
    double dateFontSize = 14;
    bool dateBold = true;
    QString fontFamily; // empty: the default family
    bool autoScroll = false;
    int scrollIntervalSeconds = 4;
    bool animate = true; // carried through reading, copying and writing only
    Argb lineColor = 0xFF42A5F5;
    Argb nodeColor = 0xFFFF7043;
    Argb textColor = 0xFFFFFFFF;
    Argb cardColor = 0x22000000;

    template <class F>
    void fields(F &f)
    {
        f("entries", entries);
        f("alternate", alternate);
        f("horizontal", horizontal);
        f("maxVisibleItems", maxVisibleItems, Range{0, 20});
        f("itemSizeRatio", itemSizeRatio, Range{0.2, 1});
        f("dateFontSize", dateFontSize, Range{8, 64});
        f("dateBold", dateBold);
        f("fontFamily", fontFamily);
        f("autoScroll", autoScroll);
        f("scrollIntervalSeconds", scrollIntervalSeconds, Range{1, 3600});
        f("animate", animate);
        f("lineColor", lineColor);
        f("nodeColor", nodeColor);
        f("textColor", textColor);
        f("cardColor", cardColor);
    }
    bool operator==(const TimelineComponent &) const = default;
};

extern template class ComponentModel<TimelineComponent, ComponentType::timeline>;

} // namespace orv
