#pragma once

#include "models/base_component.h"

namespace orv {

class ExtensionComponent;
struct LiveStreamComponent;
struct VideoComponent;

// The "source" entry of a camera's or HDMI input's configuration, trimmed; empty when the
// entry is missing or not a text.
QString configuredVideoSource(const ExtensionComponent &component);

// The video that a live stream is played as: its id, page, name, geometry and zIndex, a
// plain unanimated look, its source, autoplay, controls and volume, looping. Made for the
// video view on every build and never stored.
std::shared_ptr<const VideoComponent> videoOfLiveStream(const LiveStreamComponent &stream);

// The video that an HDMI input with a configured source is played as: the same common
// fields, the source, autoplay, looping, no controls, full volume.
std::shared_ptr<const VideoComponent> videoOfExternalSource(const BaseComponent &input, const QString &source);

} // namespace orv
