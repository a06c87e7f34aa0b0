#pragma once

#include "webengine/web_engine_module_api.h"

#include <QPointer>
#include <QtGlobal>
#include <QString>

#include <functional>

class QWebEngineProfile;

namespace orv {

// The one web-view environment that every embedded web page shares: a Qt WebEngine profile
// whose storage (cookies, local storage, cache) lives in the folder `webview2_data` of the
// application's data folder.
class WebEngineEnvironment
{
public:
    static constexpr const char *kDataFolderName = "webview2_data";
    using Print = std::function<void(const QString &line)>;

    // The module's instance.
    static WebEngineEnvironment &instance();

    WebEngineEnvironment() = default;
    ~WebEngineEnvironment();
    WebEngineEnvironment(const WebEngineEnvironment &) = delete;
    WebEngineEnvironment &operator=(const WebEngineEnvironment &) = delete;

    // The shared profile; null until ensureInitialized has created it, and when it could not.
    QWebEngineProfile *profile() const { return m_profile; }

    // Prints the engine's version line and creates the profile under the folder. Never
    // fails: a failure is printed and the profile stays null. Does nothing after the first
    // call: browsers made later share what it gave, and a failure is printed once.
    void ensureInitialized(const QString &applicationDataFolder, const Print &print);

    // "Qt WebEngine <version> (Chromium <version>)", or empty without an engine.
    static QString engineVersion();

private:
    QPointer<QWebEngineProfile> m_profile;
    bool m_attempted = false;
};

} // namespace orv

// The module's exported entry (see CreateEmbeddedBrowserFn).
extern "C" Q_DECL_EXPORT orv::EmbeddedBrowser *orvantaCreateEmbeddedBrowser(const orv::WebEngineRequest &request);
