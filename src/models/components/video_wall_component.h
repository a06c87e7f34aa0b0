/*
 * Describes a wall of videos: its sources, a column count, tile spacing, fit and playback flags.
 * fields() gives the one stored order that is used both for reading and for writing.
 */
#pragma once

#include "models/base_component.h"

namespace orv {

// A grid of videos playing side by side, one tile per source.
struct VideoWallComponent final : ComponentModel<VideoWallComponent, ComponentType::videoWall>
{
    QStringList videos;
    int columns = 3;
    double spacing = 8;
    ComponentFit fit = ComponentFit::cover;
    bool muted = true;
    bool loop = true;
    bool showLabels = false;
    Argb backgroundColor = 0xFF101418;

    template <class F>
    void fields(F &f)
    {
        f("videos", videos);
        // Clamped on read: a stored 0 reads as 1 column, and 12 reads as 8.
        f("columns", columns, Range{1, 8});
        // A stored spacing of 40 reads as 32.
        f("spacing", spacing, Range{0, 32});
        f("fit", fit);
        f("muted", muted);
        f("loop", loop);
        f("showLabels", showLabels);
        f("backgroundColor", backgroundColor);
    }
    bool operator==(const VideoWallComponent &) const = default;
};

extern template class ComponentModel<VideoWallComponent, ComponentType::videoWall>;

} // namespace orv
