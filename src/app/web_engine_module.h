#pragma once

#include "widgets/component_system/views/web/embedded_browser.h"

#include <QString>

namespace orv {

// The browser engine as the application reaches it: the module orvanta_webengine beside
// the application module, opened when the first web page needs a browser. Until then
// neither Qt WebEngine nor its OpenGL context is loaded, which keeps them out of the
// start-up and out of memory for programs without web pages.
class WebEngineModule
{
public:
    // The module's file name without prefix and suffix.
    static constexpr const char *kLibraryName = "orvanta_webengine";

    // The process-wide instance.
    static WebEngineModule &instance();

    // A browser of the shared profile (its data in webview2_data of the application data
    // folder, QStandardPaths::AppDataLocation, or of the folder set below). Null when the
    // module or the profile cannot come up; the reason is printed once.
    EmbeddedBrowser *createBrowser(const EmbeddedBrowserOptions &options);

    // Whether the module has been opened in this process.
    bool isLoaded() const { return m_attempted && m_create; }
    // For tests: the data folder in place of the application data folder.
    void setApplicationDataFolder(const QString &folder) { m_dataFolder = folder; }

private:
    WebEngineModule() = default;
    bool load();

    bool m_attempted = false;
    void *m_create = nullptr;
    QString m_dataFolder;
};

} // namespace orv
