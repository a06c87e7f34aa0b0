#pragma once

#include "models/base_component.h"

namespace orv {

// An audio player.
struct AudioComponent final : ComponentModel<AudioComponent, ComponentType::audio>
{
    QString source; // storage-relative path or network address
    double volume = 1;
    bool loop = true;
    bool autoPlay = true;
    bool showControls = true;
    bool defaultCollapsed = false; // start as the music icon instead of the control bar

    template <class F>
    void fields(F &f)
    {
        f("source", source);
        f("volume", volume, Range{0, 1});
        f("loop", loop);
        f("autoPlay", autoPlay);
        f("showControls", showControls);
        f("defaultCollapsed", defaultCollapsed);
    }
    bool operator==(const AudioComponent &) const = default;
};

// Reading and writing are compiled once, in the source file.
extern template class ComponentModel<AudioComponent, ComponentType::audio>;

} // namespace orv
