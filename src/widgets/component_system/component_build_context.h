#pragma once

#include "core/media/abstract_media_player.h"
#include "core/ui/color_scheme.h"
#include "widgets/component_system/views/web/embedded_browser.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace orv {

class AbstractMediaPlayer;
class CameraDeviceService;
class ClockSource;
class ImageLoader;
class MediaSourcePolicy;
class PdfBookBackend;
class RoutePresence;
class ServiceRegistry;
class SignatureShareService;
struct MediaPlayerOptions;

// What the views need from their surroundings: the colours of the theme in force, the
// way from a stored media source to something loadable, and the shared image loader.
struct ComponentBuildContext
{
    ColorScheme colors = defaultColors();
    // Whether a source is a network or capture-device address (loaded from the network).
    std::function<bool(const QString &)> isNetworkSource;
    // The file of a stored (non-network) source; may throw when the storage refuses it.
    std::function<QString(const QString &)> resolveAssetPath;
    // The loader shared by all views; null means the process-wide one.
    ImageLoader *imageLoader = nullptr;
    // The time and timers of live views (clocks, countdowns); null means the system clock.
    ClockSource *clock = nullptr;
    // Makes the browsers of web pages, all of one shared profile (the shell brings the
    // engine up with the first); empty, or a null answer, when there is none.
    EmbeddedBrowserFactory createBrowser;

    // The players of audio and video views; empty makes libmpv players.
    MediaPlayerFactory createPlayer;
    // Lets av:// filter graphs reach the players (tests generate media with them).
    bool allowFilterGraphs = false;
    // Whether the page's route is on top; null counts as on top (the editor, tests).
    QPointer<RoutePresence> route;
    // Something held while a video plays, keeping the display awake; empty: a
    // DisplayKeepAwake hold.
    std::function<std::shared_ptr<void>()> keepAwake;
    // Hands confirmed signatures to phones; null: signature pads cannot share.
    SignatureShareService *signatureShare = nullptr;
    // The long-lived services (the presentation controller that detail popups' buttons act
    // on); null where there are none.
    const ServiceRegistry *services = nullptr;
    // Lists the capture devices for camera views; null means the process-wide one.
    CameraDeviceService *cameraDevices = nullptr;
    // Opens and renders the PDFs of page-flip books; null means the QtPdf one.
    PdfBookBackend *pdfBooks = nullptr;

    bool networkSource(const QString &source) const;
    // The resolved path, or an empty text when the resolver refuses the source.
    QString resolvedPath(const QString &source) const;
    ImageLoader &images() const;
    CameraDeviceService &cameras() const;
    ClockSource &clockSource() const;
    PdfBookBackend &pdfBookBackend() const;
    // The rule for what players may open: stored sources through resolveAssetPath.
    MediaSourcePolicy mediaSources() const;
    std::unique_ptr<AbstractMediaPlayer> makePlayer(const MediaPlayerOptions &options) const;
    std::shared_ptr<void> holdDisplayAwake() const;
    bool routeIsCurrent() const;
    EmbeddedBrowser *makeBrowser(const EmbeddedBrowserOptions &options) const;

    static ColorScheme defaultColors();
    // The application's light or dark scheme (from its seed colour).
    static ColorScheme themeColors(bool dark);
};

} // namespace orv
