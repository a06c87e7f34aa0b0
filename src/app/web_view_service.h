#pragma once

#include <QPointer>
#include <QString>

class QWebEngineProfile;

namespace orv {

// The one web-view environment that every embedded web page shares: a Qt WebEngine profile
// whose storage (cookies, local storage, cache) lives in the folder `webview2_data` of the
// application's data folder.
class WebViewService
{
public:
    static constexpr const char *kDataFolderName = "webview2_data";

    // The process-wide instance, created on first use.
    static WebViewService &instance();

    WebViewService();
    ~WebViewService();
    WebViewService(const WebViewService &) = delete;
    WebViewService &operator=(const WebViewService &) = delete;

    // The shared environment; null until ensureInitialized has created it, and when it
    // could not. Web views made while it is null use the engine's default profile.
    QWebEngineProfile *environment() const { return m_environment; }

    // Prints the engine's version line and creates the environment under the application
    // data folder (QStandardPaths::AppDataLocation), or under the given folder. Never
    // fails: a failure is printed and the environment stays null. Does nothing after the
    // first call: web pages made later share what it gave, and a failure is printed once.
    void ensureInitialized();
    void ensureInitialized(const QString &applicationDataFolder);

    // "Qt WebEngine <version> (Chromium <version>)", or empty without an engine.
    static QString engineVersion();

private:
    QPointer<QWebEngineProfile> m_environment;
    bool m_attempted = false;
};

} // namespace orv
