/*
 * Answers the views' needs from optional hooks set on the context, and falls back to process-wide
 * services, the system clock or built-in defaults when a hook is left unset. Asset resolution
 * never lets an exception escape to a view.
 */
#include "widgets/component_system/component_build_context.h"

#include "core/camera/camera_device_service.h"
#include "widgets/component_system/views/book/pdf_book_backend.h"

#include "core/media/abstract_media_player.h"
#include "core/media/display_keep_awake.h"
#include "core/media/media_source_policy.h"
#include "core/time/clock_source.h"
#include "widgets/component_system/route_presence.h"
#include "widgets/component_system/image_loader.h"

namespace orv {

bool ComponentBuildContext::networkSource(const QString &source) const
{
    // An unset classifier treats every source as stored.
    return isNetworkSource && isNetworkSource(source);
}

QString ComponentBuildContext::resolvedPath(const QString &source) const
{
    const QString trimmed = source.trimmed();
    // Without a resolver, the trimmed text itself is used as the path.
    if (!resolveAssetPath)
        return trimmed;
    // Any exception from the resolver yields an empty path.
    try {
        return resolveAssetPath(trimmed);
    } catch (...) {
        // A source that leaves the storage root, or storage not ready: nothing to load.
        return {};
    }
}

ImageLoader &ComponentBuildContext::images() const
{
    return imageLoader ? *imageLoader : ImageLoader::shared();
}

CameraDeviceService &ComponentBuildContext::cameras() const
{
    return cameraDevices ? *cameraDevices : CameraDeviceService::shared();
}

ClockSource &ComponentBuildContext::clockSource() const
{
    return clock ? *clock : ClockSource::system();
}

MediaSourcePolicy ComponentBuildContext::mediaSources() const
{
    // The policy gets the resolver and the filter-graph flag of this context.
    return MediaSourcePolicy(resolveAssetPath, allowFilterGraphs);
}

std::unique_ptr<AbstractMediaPlayer> ComponentBuildContext::makePlayer(const MediaPlayerOptions &options) const
{
    return createPlayer ? createPlayer(options) : createMediaPlayer(options);
}

std::shared_ptr<void> ComponentBuildContext::holdDisplayAwake() const
{
    if (keepAwake)
        return keepAwake();
    return DisplayKeepAwake::acquire();
}

bool ComponentBuildContext::routeIsCurrent() const
{
    // A QPointer becomes null when its object is destroyed, so a route that has gone also counts
    // as current.
    return !route || route->isCurrent();
}

EmbeddedBrowser *ComponentBuildContext::makeBrowser(const EmbeddedBrowserOptions &options) const
{
    // Callers must cope with a null browser when no factory is set.
    return createBrowser ? createBrowser(options) : nullptr;
}

ColorScheme ComponentBuildContext::defaultColors()
{
    // The dark scheme is also the initial value of colors.
    return themeColors(true);
}

ColorScheme ComponentBuildContext::themeColors(bool dark)
{
    // Function-local statics, built once on first use; both come from the same seed and differ
    // only in the dark flag.
    static const ColorScheme darkScheme = ColorScheme::fromSeed(QColor(0xFF5B8CFF), true);
    static const ColorScheme lightScheme = ColorScheme::fromSeed(QColor(0xFF5B8CFF), false);
    return dark ? darkScheme : lightScheme;
}

PdfBookBackend &ComponentBuildContext::pdfBookBackend() const
{
    return pdfBooks ? *pdfBooks : PdfBookBackend::shared();
}

} // namespace orv
