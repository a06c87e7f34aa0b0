#include "kiosk_web_page.h"

#include "widgets/component_system/views/web/embedded_browser.h"

namespace orv {

KioskWebPage::KioskWebPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent) {}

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
