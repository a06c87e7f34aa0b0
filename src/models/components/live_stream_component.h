#pragma once

#include "models/base_component.h"

namespace orv {

// A network video stream (RTSP, RTMP, HLS or HTTP), played looping through the video view.
struct LiveStreamComponent final : ComponentModel<LiveStreamComponent, ComponentType::liveStream>
{
    QString source = QStringLiteral("https://test-streams.mux.dev/x36xhzz/x36xhzz.m3u8");
    double volume = 1;
    bool autoPlay = true;
    bool showControls = false;

    template <class F>
    void fields(F &f)
    {
        f("source", source);
        f("volume", volume, Range{0, 1});
        f("autoPlay", autoPlay);
        f("showControls", showControls);
    }
    bool operator==(const LiveStreamComponent &) const = default;
};

// Reading and writing are compiled once, in the source file.
extern template class ComponentModel<LiveStreamComponent, ComponentType::liveStream>;

} // namespace orv
