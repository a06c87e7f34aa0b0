#pragma once

#include "models/base_component.h"

namespace orv {

// A list of videos to play one after another. No view plays it and the tool panel cannot
// create one; a stored one is read, written, copied and edited like any other component.
struct VideoCarouselComponent final
    : ComponentModel<VideoCarouselComponent, ComponentType::videoCarousel>
{
    QStringList videos; // storage-relative paths or network addresses, in playing order
    bool autoPlay = true;
    double intervalSeconds = 15; // not clamped
    bool loop = true;
    double volume = 1;

    template <class F>
    void fields(F &f)
    {
        f("videos", videos);
        f("autoPlay", autoPlay);
        f("intervalSeconds", intervalSeconds);
        f("loop", loop);
        f("volume", volume, Range{0, 1});
    }
    bool operator==(const VideoCarouselComponent &) const = default;
};

// Reading and writing are compiled once, in the source file.
extern template class ComponentModel<VideoCarouselComponent, ComponentType::videoCarousel>;

} // namespace orv
