#include "widgets/component_system/views/web/kiosk_web_page.h"

namespace orv {

KioskWebPage::KioskWebPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent) {}

bool KioskWebPage::isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool KioskWebPage::allowsNavigation(const QUrl &url, bool isMainFrame)
{
    // Frames inside a page keep their own sources (about:blank, data: and the like).
    return !isMainFrame || isWebAddress(url);
}

bool KioskWebPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    return allowsNavigation(url, isMainFrame);
}

QWebEnginePage *KioskWebPage::createWindow(WebWindowType)
{
    return nullptr;
}

} // namespace orv
