#include "render_support.h"

#include "support/fake_clock.h"
#include "models/components/web_view_component.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/views/web/busy_indicator.h"
#include "widgets/component_system/views/web/kiosk_web_page.h"
#include "widgets/component_system/views/web/viewport_widget_anchor.h"
#include "widgets/component_system/views/web/web_view_component_view.h"

#include <QApplication>
#include <QPointer>
#include <QTcpServer>
#include <QtTest/QTest>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace orv;
using orv::test::ShownScene;
using orv::test::waitUntil;

namespace {

// A loopback HTTP server: answers every request with a small page, or (when silent)
// accepts connections and never answers.
class LoopbackServer : public QObject
{
public:
    explicit LoopbackServer(bool silent = false) : m_silent(silent)
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                m_held.append(socket);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    if (m_silent)
                        return;
                    const QByteArray body = "<html><body style='background:#0a0'>loopback</body></html>";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n"
                                  "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString url(const QString &path = "/") const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

private:
    bool m_silent;
    QTcpServer m_server;
    QList<QTcpSocket *> m_held;
};

// A port on which nothing listens.
quint16 refusedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// One profile for the whole test binary; the engine refuses to run as root with its sandbox on.
QWebEngineProfile *testProfile()
{
    static QTemporaryDir folder;
    static QWebEngineProfile *profile = [] {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        auto *p = new QWebEngineProfile(QStringLiteral("test-shared"), qApp);
        p->setPersistentStoragePath(folder.path());
        return p;
    }();
    return profile;
}

class WebView : public ::testing::Test
{
protected:
    WebView() { context.clock = &clock; }

    std::shared_ptr<const WebViewComponent> model(const QString &url, bool allowZoom = true)
    {
        Json own{{"id", "web-1"}, {"pageId", "p"}, {"type", "webView"}, {"url", url.toStdString()},
                 {"allowZoom", allowZoom}};
        return WebViewComponent::fromJson(own);
    }

    WebViewComponentView *show(const QString &url, bool interactive = true, bool active = true)
    {
        auto *view = new WebViewComponentView(context, model(url), interactive, active);
        view->setSize(QSizeF(400, 300));
        view->setPos(100, 50);
        shown.scene.addItem(view);
        return view;
    }

    void useProfile() { context.webProfile = [] { return testProfile(); }; }

    FakeClock clock;
    ComponentBuildContext context;
    ShownScene shown{QSizeF(800, 600)};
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
    useProfile();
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
        EXPECT_FALSE(view->isGuardRunning() && !c.interactive) << "the editor arms no guard";
        delete view;
    }
}

TEST_F(WebView, WithoutTheSharedProfileTheGuardReportsTheFailure)
{
    int asked = 0;
    context.webProfile = [&asked]() -> QWebEngineProfile * {
        ++asked;
        return nullptr;
    };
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

    // "重试": a new attempt asks for the profile again and arms a new guard.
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

TEST_F(WebView, BrowserLoadsALoopbackPageOverTheViewsBox)
{
    useProfile();
    LoopbackServer server;
    WebViewComponentView *view = show(server.url());
    QWebEngineView *browser = view->browser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->page()->profile(), testProfile());
    EXPECT_EQ(browser->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_TRUE(view->isLoading());
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }, 30000));
    EXPECT_FALSE(view->hasFailed());
    EXPECT_FALSE(view->busyIndicator()->isVisible());
    EXPECT_FALSE(view->isGuardRunning());

    // Kept over the item's box in the viewport.
    auto boxInViewport = [&] { return shown.view.viewportTransform().mapRect(view->sceneBoundingRect()).toAlignedRect(); };
    waitUntil([&] { return view->anchor()->frame()->isVisible(); });
    EXPECT_EQ(view->anchor()->frame()->geometry(), boxInViewport());
    EXPECT_EQ(view->anchor()->frame()->parentWidget(), shown.view.viewport());
    view->setPos(150, 60);
    EXPECT_EQ(view->anchor()->frame()->geometry(), boxInViewport());
    EXPECT_EQ(boxInViewport().size(), QSize(400, 300));

    // A new address of the same component loads in the same browser, without a new guard.
    const QString next = server.url("/next");
    ASSERT_TRUE(view->updateComponent(model(next), ComponentRenderContext::presentation({}, true)));
    EXPECT_EQ(view->browser(), browser);
    EXPECT_FALSE(view->isGuardRunning());
    ASSERT_TRUE(waitUntil([&] { return browser->url().toString() == next && !view->isLoading(); }, 30000));
    delete view;
}

TEST_F(WebView, RefusedConnectionFailsAtOnceAndRetryMakesANewBrowser)
{
    useProfile();
    WebViewComponentView *view = show(QStringLiteral("http://127.0.0.1:%1/").arg(refusedPort()));
    QPointer<QWebEngineView> first = view->browser();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(waitUntil([&] { return view->hasFailed(); }, 30000));
    EXPECT_EQ(view->placeholder()->message(), "网页加载失败，请检查网络或地址");
    EXPECT_EQ(view->browser(), nullptr);

    view->retryInit();
    ASSERT_NE(view->browser(), nullptr);
    EXPECT_EQ(view->attempt(), 1);
    EXPECT_TRUE(view->isLoading());
    EXPECT_TRUE(view->isGuardRunning());
    ASSERT_TRUE(waitUntil([&] { return view->hasFailed(); }, 30000));
    delete view;
}

TEST_F(WebView, APageLoadingPastTheGuardIsNotFailed)
{
    useProfile();
    LoopbackServer silent(true);
    WebViewComponentView *view = show(silent.url());
    ASSERT_NE(view->browser(), nullptr);
    clock.advance(WebViewComponentView::kLoadGuardMs + 5000);
    EXPECT_FALSE(view->hasFailed());
    EXPECT_TRUE(view->isLoading());
    delete view;
}

namespace {

struct ExposedPage : KioskWebPage
{
    using KioskWebPage::KioskWebPage;
    using KioskWebPage::acceptNavigationRequest;
    using KioskWebPage::createWindow;
};

} // namespace

TEST(KioskWebPage, OnlyWebAddressesAndNoNewWindows)
{
    ExposedPage page(testProfile());
    const auto link = QWebEnginePage::NavigationTypeLinkClicked;
    EXPECT_TRUE(page.acceptNavigationRequest(QUrl("https://a.b/"), link, true));
    EXPECT_TRUE(page.acceptNavigationRequest(QUrl("http://127.0.0.1:8/x"), link, true));
    EXPECT_FALSE(page.acceptNavigationRequest(QUrl("file:///etc/hosts"), link, true));
    EXPECT_FALSE(page.acceptNavigationRequest(QUrl("javascript:alert(1)"), link, true));
    EXPECT_FALSE(page.acceptNavigationRequest(QUrl("ftp://x/"), link, true));
    EXPECT_TRUE(page.acceptNavigationRequest(QUrl("about:blank"), link, false)) << "frames keep their sources";
    for (auto type : {QWebEnginePage::WebBrowserWindow, QWebEnginePage::WebBrowserTab,
                      QWebEnginePage::WebDialog, QWebEnginePage::WebBrowserBackgroundTab})
        EXPECT_EQ(page.createWindow(type), nullptr);
}
