#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

namespace orv {

// Whether a browser may be sent to the address: http and https only.
inline bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// A browser of the web engine module as a web page component shows it: a widget the
// component places over its box, and the course of its loads. The engine lives in its own
// module, loaded with the first browser, so that it costs nothing before a web page is
// shown. Header only: the module implements it without linking the application.
class EmbeddedBrowser
{
public:
    enum class LoadStatus { started, succeeded, stopped, failed };
    // Called on each change of a load, with the engine's error code for a failure.
    using LoadingHandler = std::function<void(LoadStatus status, int errorCode)>;

    virtual ~EmbeddedBrowser() = default;

    // The browser's widget; deleting it deletes the browser.
    virtual QWidget *widget() = 0;
    virtual void load(const QUrl &url) = 0;
    virtual void setLoadingHandler(LoadingHandler handler) = 0;
};

// What a web page component asks of its browser.
struct EmbeddedBrowserOptions
{
    // Off: pinching and Ctrl+wheel do not zoom the page.
    bool allowZoom = true;
};

// Makes a browser of the shared profile; null when there is no engine or profile.
using EmbeddedBrowserFactory = std::function<EmbeddedBrowser *(const EmbeddedBrowserOptions &options)>;

} // namespace orv
