/*
 * Wraps a web view around a KioskWebPage in the given profile and passes its load states to the
 * handler the caller sets. When zoom is not allowed, the view filters its own events and those of
 * every widget child added later, dropping Ctrl+wheel and native gestures. A script injected into
 * each main frame also limits touch to panning.
 */
#include "web_engine_browser.h"

#include "kiosk_web_page.h"

#include <QChildEvent>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWheelEvent>

namespace orv {

namespace {

// Without zoom a page may still be panned by touch, but not pinched larger.
QWebEngineScript noPinchScript()
{
    QWebEngineScript script;
    script.setName(QStringLiteral("orvanta-no-pinch"));
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    // Runs at DocumentReady, in the application world and on the main frame only; touchAction
    // 'pan-x pan-y' permits panning but not pinch-zoom.
    script.setSourceCode(QStringLiteral("document.documentElement.style.touchAction = 'pan-x pan-y';"));
    return script;
}

} // namespace

WebEngineBrowser::WebEngineBrowser(QWebEngineProfile *profile, const EmbeddedBrowserOptions &options)
{
    auto *page = new KioskWebPage(profile, this);
    setPage(page);
    setContextMenuPolicy(Qt::NoContextMenu);
    if (!options.allowZoom) {
        // Filtering the view itself also delivers its ChildAdded events, which is how widgets the
        // engine creates later get the filter too.
        installEventFilter(this);
        page->scripts().insert(noPinchScript());
    }
    connect(page, &QWebEnginePage::loadingChanged, this, &WebEngineBrowser::loadingChanged);
}

void WebEngineBrowser::load(const QUrl &url)
{
    page()->load(url);
}

void WebEngineBrowser::loadingChanged(const QWebEngineLoadingInfo &info)
{
    // Without a handler, load changes are ignored. Only a failure carries an error code; the other
    // states pass 0.
    if (!m_handler)
        return;
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus: m_handler(LoadStatus::started, 0); return;
    case QWebEngineLoadingInfo::LoadSucceededStatus: m_handler(LoadStatus::succeeded, 0); return;
    case QWebEngineLoadingInfo::LoadStoppedStatus: m_handler(LoadStatus::stopped, 0); return;
    case QWebEngineLoadingInfo::LoadFailedStatus: m_handler(LoadStatus::failed, info.errorCode()); return;
    }
}

bool WebEngineBrowser::eventFilter(QObject *watched, QEvent *event)
{
    // Zoom is off: Ctrl+wheel and pinch gestures are swallowed, in the view and in the
    // widget that the engine renders into.
    switch (event->type()) {
    case QEvent::ChildAdded:
        // Only widget children get the filter. Their own ChildAdded events reach this filter as
        // well, so deeper children are covered too.
        if (auto *child = static_cast<QChildEvent *>(event)->child(); child && child->isWidgetType())
            child->installEventFilter(this);
        break;
    case QEvent::Wheel:
        if (static_cast<QWheelEvent *>(event)->modifiers() & Qt::ControlModifier)
            return true;
        // A wheel without Ctrl passes on, so plain scrolling still works.
        break;
    case QEvent::NativeGesture:
        // Every native gesture is swallowed, pinches included.
        return true;
    default:
        break;
    }
    return QWebEngineView::eventFilter(watched, event);
}

} // namespace orv
