#pragma once

#include <QWebEnginePage>

namespace orv {

// The page of a web component's browser: the page itself goes only to http and https
// addresses (a link to file:, javascript: or any other scheme does nothing) and opens no
// new windows.
class KioskWebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    KioskWebPage(QWebEngineProfile *profile, QObject *parent = nullptr);

    // Whether the browser may follow a navigation to the address.
    static bool allowsNavigation(const QUrl &url, bool isMainFrame);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
};

} // namespace orv
