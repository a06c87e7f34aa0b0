#pragma once

#include "widgets/component_system/views/web/embedded_browser.h"

#include <QWebEngineView>

class QWebEngineLoadingInfo;
class QWebEngineProfile;

namespace orv {

// A web component's browser: a view of a KioskWebPage in the shared profile, without a
// context menu; without zoom, pinching and Ctrl+wheel are swallowed and the page is told
// to pan only.
class WebEngineBrowser : public QWebEngineView, public EmbeddedBrowser
{
    Q_OBJECT
public:
    WebEngineBrowser(QWebEngineProfile *profile, const EmbeddedBrowserOptions &options);

    QWidget *widget() override { return this; }
    void load(const QUrl &url) override;
    void setLoadingHandler(LoadingHandler handler) override { m_handler = std::move(handler); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadingChanged(const QWebEngineLoadingInfo &info);

    LoadingHandler m_handler;
};

} // namespace orv
