#pragma once

#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_view.h"
#include "widgets/component_system/views/web/embedded_browser.h"

#include <QPointer>
#include <QUrl>

#include <optional>


namespace orv {

enum class AppIconGlyph : char16_t;
struct WebViewComponent;
class BusyIndicator;
class ClockTimer;
class ComponentPlaceholder;
class ViewportWidgetAnchor;

// A web page component. In presentation, on the current page, the page at the
// component's http or https address in a browser of the shared profile (made by the
// build context's browser factory, which brings up the engine), kept over the
// view's box in the graphics view, with a progress indicator while it loads; a browser
// that does not come up within 20 seconds, or a page that fails to load, shows the
// failure with "重试". In the editor and elsewhere a placeholder.
class WebViewComponentView : public ComponentView
{
    Q_OBJECT
public:
    static constexpr int kLoadGuardMs = 20'000;

    WebViewComponentView(const ComponentBuildContext &context, std::shared_ptr<const WebViewComponent> component,
                         bool interactive, bool active);
    ~WebViewComponentView() override;

    // The address of a typed text: trimmed, "https://" put in front when it holds no
    // "://"; none when empty or not a valid address with a scheme.
    static std::optional<QUrl> parseUri(const QString &text);

    void startLoadGuard();
    void handleUrlChange();
    void retryInit();

    bool updateComponent(const std::shared_ptr<const BaseComponent> &component,
                         const ComponentRenderContext &renderContext) override;

    bool isLoading() const { return m_loading; }
    bool hasFailed() const { return m_failed; }
    int attempt() const { return m_attempt; }
    bool isGuardArmed() const { return m_guardArmed; }
    bool isGuardRunning() const;
    // The browser when one exists (its identity changes with each attempt).
    EmbeddedBrowser *browser() const;
    ComponentPlaceholder *placeholder() const { return m_placeholder; }
    BusyIndicator *busyIndicator() const;
    ViewportWidgetAnchor *anchor() const { return m_anchor.get(); }

protected:
    void resized() override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void rebuild();
    void showPlaceholder(AppIconGlyph icon, const QString &message, bool withRetry = false);
    void showBrowserArea();
    void createBrowser(const QUrl &url);
    void dropBrowser();
    void loadingChanged(EmbeddedBrowser::LoadStatus status, int errorCode);
    void guardFired();
    void syncBusy();

    ComponentBuildContext m_context;
    std::shared_ptr<const WebViewComponent> m_component;
    bool m_interactive;
    bool m_active;
    bool m_loading = true;
    bool m_failed = false;
    int m_attempt = 0;
    int m_browserAttempt = -1;
    bool m_guardArmed = false;
    std::unique_ptr<ClockTimer> m_guard;
    std::unique_ptr<ViewportWidgetAnchor> m_anchor;
    // The browser's widget, owned by the anchor; m_browser is valid while it lives.
    QPointer<QWidget> m_browserWidget;
    EmbeddedBrowser *m_browser = nullptr;
    QPointer<BusyIndicator> m_busy;
    ComponentPlaceholder *m_placeholder = nullptr;
};

} // namespace orv
