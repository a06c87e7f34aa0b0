/*
 * Builds short-lived VideoComponent models from other components so they can be shown by the video
 * view. A local helper copies the identity and placement fields, and the two public builders add
 * the playback settings. A separate reader pulls the trimmed source text out of an extension
 * component's JSON configuration.
 */
#include "widgets/component_system/renderers/derived_video_component.h"

#include "models/components/extension_component.h"
#include "models/components/live_stream_component.h"
#include "models/components/video_component.h"

namespace orv {

namespace {

// Copies only id, pageId, name, geometry and zIndex; keeping the id makes the derived video share
// the origin component's identity.
std::shared_ptr<VideoComponent> videoFor(const BaseComponent &origin)
{
    auto video = std::make_shared<VideoComponent>();
    video->id = origin.id;
    video->pageId = origin.pageId;
    video->name = origin.name;
    video->geometry = origin.geometry;
    video->zIndex = origin.zIndex;
    // The rest of the common fields keep their plain values: no portrait geometry,
    // opaque, visible, unlocked, no animation over 2 seconds.
    video->sourceType = MediaSourceType::local;
    return video;
}

} // namespace

QString configuredVideoSource(const ExtensionComponent &component)
{
    const Json &configuration = component.configuration();
    const auto it = configuration.find("source");
    // A missing entry or one that is not a string both give an empty QString.
    if (it == configuration.end() || !it->is_string())
        return {};
    // Trimming turns a whitespace-only source into an empty string.
    return QString::fromStdString(it->get<std::string>()).trimmed();
}

std::shared_ptr<const VideoComponent> videoOfLiveStream(const LiveStreamComponent &stream)
{
    auto video = videoFor(stream);
    video->source = stream.source;
    video->autoPlay = stream.autoPlay;
    // Looping is forced on; the other playback settings come from the stream.
    video->loop = true;
    video->showControls = stream.showControls;
    video->volume = stream.volume;
    return video;
}

std::shared_ptr<const VideoComponent> videoOfExternalSource(const BaseComponent &input, const QString &source)
{
    auto video = videoFor(input);
    video->source = source;
    video->autoPlay = true;
    video->loop = true;
    video->showControls = false;
    // Full volume, with autoplay on and controls hidden, since the input has no settings of its
    // own for these.
    video->volume = 1;
    return video;
}

} // namespace orv
