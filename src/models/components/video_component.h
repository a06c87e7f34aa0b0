#pragma once

#include "models/base_component.h"

namespace orv {

// One video. Also built in memory, never stored, to play a live stream, the external
// video input or a camera through the video view.
struct VideoComponent final : ComponentModel<VideoComponent, ComponentType::video>
{
    QString source; // storage-relative path or network address
    // Only a local source counts as a reference to a stored file; the view itself tells
    // an address from a path by its form.
    MediaSourceType sourceType = MediaSourceType::local;
    bool autoPlay = true;
    bool loop = true;
    bool showControls = false;
    double volume = 1;

    template <class F>
    void fields(F &f)
    {
        f("source", source);
        f("sourceType", sourceType);
        f("autoPlay", autoPlay);
        f("loop", loop);
        f("showControls", showControls);
        f("volume", volume, Range{0, 1});
    }
    bool operator==(const VideoComponent &) const = default;
};

// Reading and writing are compiled once, in the source file.
extern template class ComponentModel<VideoComponent, ComponentType::video>;

} // namespace orv
