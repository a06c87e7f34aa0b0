#pragma once

#include "core/ui/color_scheme.h"

#include <QString>

#include <functional>

class QWebEngineProfile;

namespace orv {

class ClockSource;
class ImageLoader;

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
    // The browser profile that every web page shares, asked for each time a browser is
    // made (so the shell may create it then); null, or a null answer, when there is none.
    std::function<QWebEngineProfile *()> webProfile;

    bool networkSource(const QString &source) const;
    // The resolved path, or an empty text when the resolver refuses the source.
    QString resolvedPath(const QString &source) const;
    ImageLoader &images() const;
    ClockSource &clockSource() const;
    QWebEngineProfile *sharedWebProfile() const;

    static ColorScheme defaultColors();
};

} // namespace orv
