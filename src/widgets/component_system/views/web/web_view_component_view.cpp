/*
 * Shows a web page component. It shows a placeholder in the editor, on an inactive page, and for
 * an empty, invalid or failed address. Otherwise it places an embedded browser over its box
 * through a ViewportWidgetAnchor, with a busy indicator while loading. rebuild() chooses between
 * these from the component, m_interactive, m_active and m_failed, so it must run again after any
 * of them changes. A one-shot guard timer reports failure if no browser exists when it fires.
 * Retries advance m_attempt, and only the current browser of a living view feeds loadingChanged.
 */
#include "widgets/component_system/views/web/web_view_component_view.h"

#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"
#include "models/components/web_view_component.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/views/web/busy_indicator.h"
#include "widgets/component_system/views/web/viewport_widget_anchor.h"

#include <QApplication>
#include <QInputMethod>

namespace orv {

namespace {

// Chromium's code for a navigation that was cancelled (refused, or replaced by another).
constexpr int kAbortedError = -3;

} // namespace

WebViewComponentView::WebViewComponentView(const ComponentBuildContext &context,
                                           std::shared_ptr<const WebViewComponent> component, bool interactive,
                                           bool active)
    : m_context(context), m_component(std::move(component)), m_interactive(interactive), m_active(active),
      m_guard(m_context.clockSource().createTimer())
{
    // Without this flag, itemChange would not receive scene position changes, and the browser
    // frame would not follow the item.
    setFlag(ItemSendsScenePositionChanges);
    m_guard->setSingleShot(true);
    connect(m_guard.get(), &ClockTimer::timeout, this, &WebViewComponentView::guardFired);
    // Browsers exist only in presentation, so the guard is armed only there.
    if (m_interactive && m_active)
        startLoadGuard();
    // The guard is armed before rebuild, so a browser that cannot be created here is still
    // reported as a failure once the guard fires.
    rebuild();
}

WebViewComponentView::~WebViewComponentView()
{
    m_guard->stop();
}

std::optional<QUrl> WebViewComponentView::parseUri(const QString &text)
{
    QString address = text.trimmed();
    if (address.isEmpty())
        return std::nullopt;
    if (!address.contains(QLatin1String("://")))
        address.prepend(QLatin1String("https://"));
    const QUrl url(address, QUrl::StrictMode);
    // Only web addresses: a file, script or other scheme is never opened.
    if (!isWebAddress(url) || url.host().isEmpty())
        return std::nullopt;
    return url;
}

EmbeddedBrowser *WebViewComponentView::browser() const
{
    // The browser counts only while its widget pointer is set; after dropBrowser, both pointers
    // are cleared.
    return m_browserWidget ? m_browser : nullptr;
}

BusyIndicator *WebViewComponentView::busyIndicator() const
{
    return m_busy;
}

bool WebViewComponentView::isGuardRunning() const
{
    return m_guard->isActive();
}

void WebViewComponentView::startLoadGuard()
{
    // The guard is armed once per attempt: later load starts do not restart the countdown until
    // retryInit clears the flag.
    if (m_guardArmed)
        return;
    m_guardArmed = true;
    m_guard->stop();
    m_guard->start(kLoadGuardMs);
}

void WebViewComponentView::guardFired()
{
    // There is nothing to report once a browser exists or a failure is already shown; otherwise
    // the failure placeholder with its retry button takes over.
    if (browser() || m_failed)
        return;
    m_loading = false;
    m_failed = true;
    rebuild();
}

void WebViewComponentView::handleUrlChange()
{
    if (QInputMethod *input = QGuiApplication::inputMethod())
        input->hide();
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    // This loads only into an existing browser; otherwise createBrowser loads the address when the
    // browser area is next shown.
    if (const auto url = parseUri(m_component->url); url && browser())
        m_browser->load(*url);
}

void WebViewComponentView::retryInit()
{
    m_guard->stop();
    m_guardArmed = false;
    // Advancing the attempt makes showBrowserArea create a new browser rather than reuse one.
    ++m_attempt;
    m_loading = true;
    m_failed = false;
    // The order matters: the old browser goes, the guard is armed again, and only then does
    // rebuild show a fresh browser area.
    dropBrowser();
    startLoadGuard();
    handleUrlChange();
    rebuild();
}

bool WebViewComponentView::updateComponent(const std::shared_ptr<const BaseComponent> &component,
                                           const ComponentRenderContext &renderContext)
{
    auto web = std::dynamic_pointer_cast<const WebViewComponent>(component);
    if (!web)
        return false;
    const bool urlChanged = web->url != m_component->url;
    // Only the change from inactive to active counts, so an update that leaves the page active
    // does not reload it.
    const bool activated = !m_active && renderContext.isActive;
    m_component = std::move(web);
    m_interactive = renderContext.interactive();
    m_active = renderContext.isActive;
    if (activated && m_interactive)
        startLoadGuard();
    if (urlChanged || activated)
        handleUrlChange();
    rebuild();
    return true;
}

void WebViewComponentView::rebuild()
{
    const QString url = m_component->url.trimmed();
    // The checks run in priority order: empty address, editor, inactive page, invalid address,
    // failure. In the editor, for example, an invalid address still shows its own text rather than
    // the invalid-address note.
    if (url.isEmpty())
        return showPlaceholder(AppIconGlyph::web, QStringLiteral("请输入网页地址"));
    if (!m_interactive)
        return showPlaceholder(AppIconGlyph::web, m_component->url);
    if (!m_active)
        return showPlaceholder(AppIconGlyph::web, QStringLiteral("网页将在页面显示时加载"));
    if (!parseUri(url))
        return showPlaceholder(AppIconGlyph::errorOutline, QStringLiteral("网页地址无效"));
    if (m_failed)
        return showPlaceholder(AppIconGlyph::errorOutline, QStringLiteral("网页加载失败，请检查网络或地址"), true);
    showBrowserArea();
}

void WebViewComponentView::showPlaceholder(AppIconGlyph icon, const QString &message, bool withRetry)
{
    // Any browser is dropped first, so a placeholder never sits beneath a live browser frame.
    dropBrowser();
    delete m_placeholder;
    m_placeholder = nullptr;
    auto placeholder = withRetry ? std::make_unique<ComponentPlaceholder>(m_context, icon, message,
                                                                          QStringLiteral("重试"),
                                                                          [this] { retryInit(); })
                                 : std::make_unique<ComponentPlaceholder>(m_context, icon, message);
    m_placeholder = static_cast<ComponentPlaceholder *>(addFillingChild(std::move(placeholder)));
}

void WebViewComponentView::showBrowserArea()
{
    if (m_placeholder) {
        // Deleted later: a retry button may be what asked for this.
        m_placeholder->hide();
        m_placeholder->deleteLater();
        m_placeholder = nullptr;
    }
    if (!m_anchor) {
        m_anchor = std::make_unique<ViewportWidgetAnchor>(*this);
        // The indicator is a child of the frame, so it is clipped and moved with the browser. The
        // anchor's synced signal centres it again after each placement.
        m_busy = new BusyIndicator(m_context.clockSource(), m_anchor->frame());
        connect(m_anchor.get(), &ViewportWidgetAnchor::synced, this, &WebViewComponentView::syncBusy);
    }
    // A new browser is made when none exists or after a retry has advanced m_attempt;
    // setContent(nullptr) deletes the old browser widget first.
    if (!browser() || m_browserAttempt != m_attempt) {
        if (browser())
            m_anchor->setContent(nullptr);
        // rebuild only reaches this point after parseUri succeeded, so the optional holds a value
        // here.
        createBrowser(*parseUri(m_component->url));
    }
    syncBusy();
    m_anchor->sync();
}

void WebViewComponentView::createBrowser(const QUrl &url)
{
    m_browserAttempt = m_attempt;
    // No engine or shared profile, no browser: the guard then reports the failure.
    EmbeddedBrowser *browser = m_context.makeBrowser({.allowZoom = m_component->allowZoom});
    if (!browser)
        return;
    // A dropped browser lives on until it is deleted later, and may outlive the view:
    // only the current browser of a living view is heard.
    browser->setLoadingHandler([self = QPointer<WebViewComponentView>(this), browser](
                                   EmbeddedBrowser::LoadStatus status, int errorCode) {
        if (self && self->browser() == browser)
            self->loadingChanged(status, errorCode);
    });
    // The widget is handed to the anchor before the pointers are set, so browser() stays null
    // until the browser is in place.
    m_anchor->setContent(browser->widget());
    m_browserWidget = browser->widget();
    m_browser = browser;
    m_failed = false;
    m_loading = true;
    browser->load(url);
}

void WebViewComponentView::dropBrowser()
{
    // Resetting the anchor deletes its frame later, and the browser widget and indicator go with
    // it as children, so their pointers are only cleared here.
    m_anchor.reset();
    m_browserWidget = nullptr;
    m_browser = nullptr;
    m_busy = nullptr;
}

void WebViewComponentView::loadingChanged(EmbeddedBrowser::LoadStatus status, int errorCode)
{
    switch (status) {
    case EmbeddedBrowser::LoadStatus::started:
        m_loading = true;
        m_failed = false;
        // A started load arms the guard only if this attempt has not armed it yet.
        startLoadGuard();
        syncBusy();
        return;
    case EmbeddedBrowser::LoadStatus::failed:
        // A cancelled navigation is not a failure: like success or stop, it only ends the loading
        // state.
        if (errorCode != kAbortedError) {
            m_guard->stop();
            m_loading = false;
            m_failed = true;
            rebuild();
            return;
        }
        [[fallthrough]];
    case EmbeddedBrowser::LoadStatus::succeeded:
    case EmbeddedBrowser::LoadStatus::stopped:
        m_guard->stop();
        m_loading = false;
        syncBusy();
        return;
    }
}

void WebViewComponentView::syncBusy()
{
    if (!m_busy || !m_anchor)
        return;
    // The indicator centres on the browser widget if there is one, otherwise on the frame. In a
    // 400×300 area, QRect's centre is (199,149), so the indicator's corner lands at (179,129).
    const QRect area = m_browserWidget ? m_browserWidget->geometry() : m_anchor->frame()->rect();
    m_busy->move(area.center() - QPoint(BusyIndicator::kSide / 2, BusyIndicator::kSide / 2));
    m_busy->setVisible(m_loading);
    // Raised to stay above the browser content, which setContent lowered.
    m_busy->raise();
}

void WebViewComponentView::resized()
{
    if (m_anchor)
        m_anchor->sync();
}

QVariant WebViewComponentView::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // A new scene, a visibility change, a move or a transform can each change where the box lands,
    // so the anchor is placed again.
    if (m_anchor
        && (change == ItemSceneHasChanged || change == ItemVisibleHasChanged || change == ItemScenePositionHasChanged
            || change == ItemTransformHasChanged))
        m_anchor->sync();
    return ComponentView::itemChange(change, value);
}

} // namespace orv
