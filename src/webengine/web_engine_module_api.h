#pragma once

#include "widgets/component_system/views/web/embedded_browser.h"

#include <QString>

#include <functional>

namespace orv {

// What the application hands the web engine module with each browser it asks for.
struct WebEngineRequest
{
    EmbeddedBrowserOptions options;
    // The application's data folder: the shared profile keeps its data in
    // webview2_data there.
    QString applicationDataFolder;
    // Where the module's lines go (the engine's version, a failure).
    std::function<void(const QString &line)> print;
};

// The module's one entry, resolved by name: a browser of the shared profile (made by the
// first call), or null when the engine or the profile cannot come up.
using CreateEmbeddedBrowserFn = EmbeddedBrowser *(*)(const WebEngineRequest &request);
inline constexpr const char *kCreateEmbeddedBrowserSymbol = "orvantaCreateEmbeddedBrowser";

} // namespace orv
