/*
 * Checks the web view component against a fake browser factory on the build context and a fake
 * clock. The factory counts every request in asked, returns nothing while engineUp is false, and
 * otherwise makes a FakeBrowser that the test holds through a QPointer. Tests feed load states
 * through report() and advance the clock past the load guard. They then check the placeholder,
 * busy and failed states, the retry path, the viewport frame that follows the item, and that a
 * browser is destroyed with its view or after a failure.
 */
#include "render_support.h"

#include "support/fake_clock.h"
#include "models/components/web_view_component.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/views/web/busy_indicator.h"
#include "widgets/component_system/views/web/viewport_widget_anchor.h"
#include "widgets/component_system/views/web/web_view_component_view.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtTest/QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace orv;
using orv::test::ShownScene;
using orv::test::waitUntil;

namespace {

// A browser standing in for the engine's: it records what it is sent and reports the load
// states a test gives it.
class FakeBrowser : public QWidget, public EmbeddedBrowser
{
public:
    // Keeps the options it was made with, so tests can read allowZoom, and records each loaded URL
    // in order. report() forwards to whatever handler the view installed.
    explicit FakeBrowser(EmbeddedBrowserOptions options) : options(options) {}
    QWidget *widget() override { return this; }
    void load(const QUrl &url) override { loads.append(url); }
    void setLoadingHandler(LoadingHandler handler) override { m_handler = std::move(handler); }
    void report(LoadStatus status, int errorCode = 0) { m_handler(status, errorCode); }

    EmbeddedBrowserOptions options;
    QList<QUrl> loads;

private:
    LoadingHandler m_handler;
};

// Chromium's codes: a refused connection, and a navigation cancelled by another.
constexpr int kConnectionRefused = -102;
constexpr int kAborted = -3;

class WebView : public ::testing::Test
{
protected:
    // The clock is injected so the load guard follows clock.advance. asked also counts requests
    // that get nothing back, so it counts attempts rather than browsers.
    WebView()
    {
        context.clock = &clock;
        context.createBrowser = [this](const EmbeddedBrowserOptions &options) -> EmbeddedBrowser * {
            ++asked;
            if (!engineUp)
                return nullptr;
            auto *browser = new FakeBrowser(options);
            browsers.append(browser);
            return browser;
        };
    }

    // Builds the model from JSON with the fixed id "web-1", the given address and the zoom flag.
    std::shared_ptr<const WebViewComponent> model(const QString &url, bool allowZoom = true)
    {
        Json own{{"id", "web-1"}, {"pageId", "p"}, {"type", "webView"}, {"url", url.toStdString()},
                 {"allowZoom", allowZoom}};
        return WebViewComponent::fromJson(own);
    }

    // Places a 400 by 300 view at (100, 50) in an 800 by 600 scene; interactive and active go
    // unchanged to the constructor.
    WebViewComponentView *show(const QString &url, bool interactive = true, bool active = true,
                               bool allowZoom = true)
    {
        auto *view = new WebViewComponentView(context, model(url, allowZoom), interactive, active);
        view->setSize(QSizeF(400, 300));
        view->setPos(100, 50);
        shown.scene.addItem(view);
        return view;
    }

    // The cast holds because the only browsers the factory makes are FakeBrowser objects.
    FakeBrowser *browserOf(WebViewComponentView *view)
    {
        return static_cast<FakeBrowser *>(view->browser());
    }

    FakeClock clock;
    ComponentBuildContext context;
    ShownScene shown{QSizeF(800, 600)};
    int asked = 0;
    bool engineUp = true;
    // QPointer entries turn null once their browser is destroyed, which is how the tests see
    // deletion.
    QList<QPointer<FakeBrowser>> browsers;
};

} // namespace

TEST(WebViewParse, OnlyWebAddresses)
{
    const std::pair<const char *, const char *> cases[] = {
        {"example.test", "https://example.test"},
        {" http://a.b/x ", "http://a.b/x"},
        {"HTTPS://a.b", "https://a.b"},
        {"", nullptr},
        {"   ", nullptr},
        {"file:///etc/hosts", nullptr},
        {"ftp://x", nullptr},
        {"javascript:alert(1)", nullptr},
        {"http://", nullptr},
    };
    // A case expecting no URL checks for an empty result and moves on; the others assert a URL
    // exists before reading it.
    for (const auto &[text, expected] : cases) {
        const auto url = WebViewComponentView::parseUri(QString::fromUtf8(text));
        if (!expected) {
            EXPECT_FALSE(url) << text;
            continue;
        }
        ASSERT_TRUE(url) << text;
        EXPECT_EQ(url->toString(), expected) << text;
    }
}

TEST_F(WebView, PlaceholdersMakeNoBrowser)
{
    // A blank address shows an input prompt, the editor shows the address itself, an inactive page
    // shows a deferred-load message, and an invalid scheme shows the error icon.
    const struct
    {
        const char *url;
        bool interactive;
        bool active;
        AppIconGlyph icon;
        const char *message;
    } cases[] = {
        {" ", true, true, AppIconGlyph::web, "请输入网页地址"},
        {"example.test/a", false, true, AppIconGlyph::web, "example.test/a"},
        {"example.test", true, false, AppIconGlyph::web, "网页将在页面显示时加载"},
        {"file:///etc/hosts", true, true, AppIconGlyph::errorOutline, "网页地址无效"},
        {"ftp://x", true, true, AppIconGlyph::errorOutline, "网页地址无效"},
        {"javascript:alert(1)", true, true, AppIconGlyph::errorOutline, "网页地址无效"},
    };
    for (const auto &c : cases) {
        WebViewComponentView *view = show(c.url, c.interactive, c.active);
        ASSERT_NE(view->placeholder(), nullptr) << c.url;
        EXPECT_EQ(view->placeholder()->message(), QString::fromUtf8(c.message));
        EXPECT_EQ(view->placeholder()->icon(), c.icon);
        EXPECT_EQ(view->browser(), nullptr) << c.url;
        // The check fails only when a non-interactive view has a guard running.
        EXPECT_FALSE(view->isGuardRunning() && !c.interactive) << "the editor arms no guard";
        delete view;
    }
    EXPECT_EQ(asked, 0) << "no placeholder brings the engine up";
}

TEST_F(WebView, WithoutAnEngineTheGuardReportsTheFailure)
{
    // With no engine the view still counts as loading and shows the busy indicator. The guard then
    // fails it at exactly kLoadGuardMs and not one millisecond earlier.
    engineUp = false;
    WebViewComponentView *view = show("example.test");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(view->browser(), nullptr);
    EXPECT_TRUE(view->isLoading());
    ASSERT_NE(view->busyIndicator(), nullptr);
    clock.advance(WebViewComponentView::kLoadGuardMs - 1);
    EXPECT_FALSE(view->hasFailed());
    clock.advance(1);
    EXPECT_TRUE(view->hasFailed());
    ASSERT_NE(view->placeholder(), nullptr);
    EXPECT_EQ(view->placeholder()->message(), "网页加载失败，请检查网络或地址");
    EXPECT_TRUE(view->placeholder()->hasActionButton());

    // "重试": a new attempt asks for a browser again and arms a new guard.
    QTest::mouseClick(shown.view.viewport(), Qt::LeftButton, {},
                      shown.view.mapFromScene(view->mapToScene(view->placeholder()->actionButtonRect().center())));
    EXPECT_EQ(view->attempt(), 1);
    EXPECT_FALSE(view->hasFailed());
    EXPECT_TRUE(view->isLoading());
    EXPECT_TRUE(view->isGuardRunning());
    EXPECT_EQ(asked, 2);
    clock.advance(WebViewComponentView::kLoadGuardMs);
    EXPECT_TRUE(view->hasFailed());
    delete view;
}

TEST_F(WebView, BrowserLoadsThePageOverTheViewsBox)
{
    // allowZoom false reaches the browser's options, and the address without a scheme is loaded as
    // https.
    WebViewComponentView *view = show("example.test/a", true, true, false);
    FakeBrowser *browser = browserOf(view);
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(browser->options.allowZoom);
    EXPECT_EQ(browser->loads, QList<QUrl>{QUrl("https://example.test/a")});
    EXPECT_TRUE(view->isLoading());
    // A success ends loading, hides the indicator and stops the guard.
    browser->report(EmbeddedBrowser::LoadStatus::started);
    browser->report(EmbeddedBrowser::LoadStatus::succeeded);
    EXPECT_FALSE(view->isLoading());
    EXPECT_FALSE(view->hasFailed());
    EXPECT_FALSE(view->busyIndicator()->isVisible());
    EXPECT_FALSE(view->isGuardRunning());

    // Kept over the item's box in the viewport.
    auto boxInViewport = [&] { return shown.view.viewportTransform().mapRect(view->sceneBoundingRect()).toAlignedRect(); };
    // The frame is not shown at once, so the test waits for it before comparing geometry.
    waitUntil([&] { return view->anchor()->frame()->isVisible(); });
    EXPECT_EQ(view->anchor()->frame()->geometry(), boxInViewport());
    EXPECT_EQ(view->anchor()->frame()->parentWidget(), shown.view.viewport());
    EXPECT_EQ(browser->parentWidget(), view->anchor()->frame());
    // Moving the item moves the frame with it, and with no scaling the size stays 400 by 300.
    view->setPos(150, 60);
    EXPECT_EQ(view->anchor()->frame()->geometry(), boxInViewport());
    EXPECT_EQ(boxInViewport().size(), QSize(400, 300));

    // A new address of the same component loads in the same browser, without a new guard.
    ASSERT_TRUE(view->updateComponent(model("http://example.test/next", false),
                                      ComponentRenderContext::presentation({}, true)));
    EXPECT_EQ(browserOf(view), browser);
    EXPECT_EQ(browser->loads.size(), 2);
    EXPECT_EQ(browser->loads.last(), QUrl("http://example.test/next"));
    EXPECT_FALSE(view->isGuardRunning());
    EXPECT_EQ(asked, 1);
    delete view;
    // The browser is deleted through a deferred delete, so posted deletions are processed before
    // checking the pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(browsers.first().isNull()) << "the browser goes with its view";
}

TEST_F(WebView, FailedLoadOffersRetryWhichMakesANewBrowser)
{
    WebViewComponentView *view = show("http://127.0.0.1:9/");
    QPointer<FakeBrowser> first = browserOf(view);
    ASSERT_NE(first, nullptr);
    // A navigation cancelled by another is not a failure.
    first->report(EmbeddedBrowser::LoadStatus::failed, kAborted);
    EXPECT_FALSE(view->hasFailed());
    first->report(EmbeddedBrowser::LoadStatus::started);
    first->report(EmbeddedBrowser::LoadStatus::failed, kConnectionRefused);
    EXPECT_TRUE(view->hasFailed());
    EXPECT_EQ(view->placeholder()->message(), "网页加载失败，请检查网络或地址");
    EXPECT_EQ(view->browser(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the failed browser is dropped";

    // Retrying requests a second browser, counts attempt 1, and shows loading again under a fresh
    // guard.
    view->retryInit();
    ASSERT_NE(view->browser(), nullptr);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(view->attempt(), 1);
    EXPECT_TRUE(view->isLoading());
    EXPECT_TRUE(view->isGuardRunning());
    delete view;
}

TEST_F(WebView, APageLoadingPastTheGuardIsNotFailed)
{
    WebViewComponentView *view = show("http://127.0.0.1:9/");
    ASSERT_NE(view->browser(), nullptr);
    // Once a start has been reported, the guard no longer fails the page, even 5000 ms past its
    // limit.
    browserOf(view)->report(EmbeddedBrowser::LoadStatus::started);
    clock.advance(WebViewComponentView::kLoadGuardMs + 5000);
    EXPECT_FALSE(view->hasFailed());
    EXPECT_TRUE(view->isLoading());
    delete view;
}
