/*
 * Exercises the web engine module against real Qt WebEngine. It covers WebEngineEnvironment's
 * one-time profile setup and the lines it prints, browsers made through the module's entry
 * function, and KioskWebPage's rules for navigation and new windows. Environment variables are set
 * per scope with ScopedEnv, or directly with qputenv, before the engine starts. Loads are observed
 * through the browser's loading handler and awaited with QTest::qWaitFor against two loopback
 * targets: a server that answers with a small page and a port on which nothing listens.
 */
#include "webengine/kiosk_web_page.h"
#include "webengine/web_engine_browser.h"
#include "webengine/web_engine_environment.h"
#include "webengine/web_engine_module_api.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace orv;

namespace {

// Sets or clears an environment variable for the life of the object.
class ScopedEnv
{
public:
    // The old value is captured before it is changed. An unset variable is remembered as nullopt,
    // so the destructor unsets it again instead of leaving it set to an empty value.
    ScopedEnv(const char *name, std::optional<QByteArray> value)
        : m_name(name), m_old(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    ~ScopedEnv() { set(m_old); }

private:
    // A value sets the variable; nullopt removes it.
    void set(const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }
    const char *m_name;
    std::optional<QByteArray> m_old;
};

// Each run's first printed line must begin with this prefix. The tests compare only the prefix
// because the rest of the line holds the engine versions.
const QString kVersionLine = QStringLiteral("WebView2 Runtime 版本: ");

// The lines the environment prints.
struct Printed
{
    QStringList lines;
    // The callback captures this, so the Printed object must outlive every call of it.
    WebEngineEnvironment::Print print()
    {
        return [this](const QString &line) { lines.append(line); };
    }
};

} // namespace

TEST(WebEngineEnvironment, SharedProfileKeepsItsDataInTheWebview2DataFolder)
{
    // The engine refuses to run as root with its sandbox on (the test machine runs as root).
    ScopedEnv sandbox("QTWEBENGINE_DISABLE_SANDBOX", QByteArray("1"));
    QTemporaryDir appData;
    Printed printed;
    WebEngineEnvironment service;
    // Before ensureInitialized() there is no profile.
    EXPECT_EQ(service.profile(), nullptr);

    service.ensureInitialized(appData.path(), printed.print());
    QWebEngineProfile *profile = service.profile();
    ASSERT_NE(profile, nullptr) << printed.lines.join('\n').toStdString();
    const QString folder = QDir(appData.path()).filePath("webview2_data");
    EXPECT_EQ(profile->persistentStoragePath(), folder);
    EXPECT_TRUE(profile->cachePath().startsWith(folder + '/'));
    EXPECT_FALSE(profile->isOffTheRecord());
    EXPECT_TRUE(QDir(folder).exists());

    // Success prints exactly one line: the version line, holding both the Chromium and the Qt
    // WebEngine version.
    ASSERT_EQ(printed.lines.size(), 1);
    EXPECT_TRUE(printed.lines[0].startsWith(kVersionLine));
    EXPECT_TRUE(printed.lines[0].contains(QString::fromLatin1(qWebEngineChromiumVersion())));
    EXPECT_TRUE(printed.lines[0].contains(QString::fromLatin1(qWebEngineVersion())));

    // A second call must return the same profile and print nothing more.
    service.ensureInitialized(appData.path(), printed.print());
    EXPECT_EQ(service.profile(), profile);
    EXPECT_EQ(printed.lines.size(), 1) << "a second call does nothing";
}

TEST(WebEngineEnvironment, FailureIsPrintedAndLeavesNoEnvironment)
{
    QTemporaryDir scratch;
    // An empty plain file stands where the data folder should be, so the folder cannot be made
    // there.
    const QString aFile = scratch.filePath("plain-file");
    {
        QFile file(aFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ScopedEnv sandboxOff("QTWEBENGINE_DISABLE_SANDBOX", QByteArray("1"));
    struct Case
    {
        const char *what;
        QString folder;
        bool asRootWithSandbox;
    };
    // The second case is added only when running as root, the one situation in which the sandbox
    // blocks the engine.
    std::vector<Case> cases{{"data folder is a file", aFile, false}};
    if (getuid() == 0)
        cases.push_back({"root with the sandbox on", scratch.path(), true});

    for (const Case &c : cases) {
        std::optional<ScopedEnv> sandboxOn;
        std::optional<ScopedEnv> noFlags;
        // For this case alone, clearing the disable variable and the Chromium flags turns the
        // sandbox back on; the optionals restore both at the end of each iteration.
        if (c.asRootWithSandbox) {
            sandboxOn.emplace("QTWEBENGINE_DISABLE_SANDBOX", std::nullopt);
            noFlags.emplace("QTWEBENGINE_CHROMIUM_FLAGS", std::nullopt);
        }
        Printed printed;
        WebEngineEnvironment service;
        service.ensureInitialized(c.folder, printed.print());
        EXPECT_EQ(service.profile(), nullptr) << c.what;
        // A failure prints the version line and then one failure line, and leaves no profile.
        ASSERT_EQ(printed.lines.size(), 2) << c.what;
        EXPECT_TRUE(printed.lines[0].startsWith(kVersionLine));
        EXPECT_TRUE(printed.lines[1].startsWith(QStringLiteral("网页环境初始化失败: "))) << c.what;
    }
}

namespace {

// A loopback HTTP server answering every request with a small page.
class LoopbackServer : public QObject
{
public:
    LoopbackServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // The socket is the context, so the handler goes away with its connection. One
                // reply is written on the first data that arrives, whatever the request, and the
                // connection is closed after it.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    const QByteArray body = "<html><body style='background:#0a0'>loopback</body></html>";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n"
                                  "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort())); }

private:
    QTcpServer m_server;
};

// A port on which nothing listens.
quint16 refusedPort()
{
    // A port taken from a server that listened and then closed, so nothing listens on it when the
    // test connects.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// The module's entry, as the application calls it, with one data folder for the binary.
EmbeddedBrowser *createBrowser(bool allowZoom = true)
{
    // Static, so every browser made in this binary gets the same application data folder and
    // matches the shared profile that the first one set up.
    static QTemporaryDir appData;
    // Set before the entry is called so that the engine can start under root.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    WebEngineRequest request;
    request.options.allowZoom = allowZoom;
    request.applicationDataFolder = appData.path();
    return orvantaCreateEmbeddedBrowser(request);
}

using Status = EmbeddedBrowser::LoadStatus;

// Records the load states a browser reports.
struct Loads
{
    QList<std::pair<Status, int>> seen;
    void follow(EmbeddedBrowser &browser)
    {
        // The handler captures this, so Loads must outlive the loads it records.
        browser.setLoadingHandler([this](Status status, int error) { seen.append({status, error}); });
    }
    bool ended() const
    {
        // A load has ended only when the last state reported is succeeded or failed; a started
        // state alone is not an end.
        return !seen.isEmpty() && (seen.last().first == Status::succeeded || seen.last().first == Status::failed);
    }
};

// Makes the protected overrides callable from the test.
struct ExposedPage : KioskWebPage
{
    using KioskWebPage::KioskWebPage;
    using KioskWebPage::acceptNavigationRequest;
    using KioskWebPage::createWindow;
};

} // namespace

TEST(WebEngineBrowser, LoadsAPageOfTheSharedProfileAndReportsItsStates)
{
    EmbeddedBrowser *browser = createBrowser();
    ASSERT_NE(browser, nullptr);
    // The widget a browser hands out is the WebEngineBrowser view itself.
    auto *view = qobject_cast<WebEngineBrowser *>(browser->widget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->page()->profile(), WebEngineEnvironment::instance().profile());
    EXPECT_NE(qobject_cast<KioskWebPage *>(view->page()), nullptr);
    EXPECT_EQ(view->contextMenuPolicy(), Qt::NoContextMenu);
    // With zoom allowed, no script named orvanta-no-pinch is installed.
    EXPECT_TRUE(view->page()->scripts().find(QStringLiteral("orvanta-no-pinch")).isEmpty());

    LoopbackServer server;
    Loads loads;
    loads.follow(*browser);
    browser->load(server.url());
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads.ended(); }, 30000));
    EXPECT_EQ(loads.seen.first().first, Status::started);
    EXPECT_EQ(loads.seen.last().first, Status::succeeded);

    // A second browser shares the profile; without zoom the page is told to pan only.
    EmbeddedBrowser *noZoom = createBrowser(false);
    ASSERT_NE(noZoom, nullptr);
    auto *second = qobject_cast<WebEngineBrowser *>(noZoom->widget());
    EXPECT_EQ(second->page()->profile(), view->page()->profile());
    EXPECT_FALSE(second->page()->scripts().find(QStringLiteral("orvanta-no-pinch")).isEmpty());
    // A browser lives as its widget.
    delete second;
    delete view;
}

TEST(WebEngineBrowser, ARefusedConnectionIsReportedAsAFailure)
{
    EmbeddedBrowser *browser = createBrowser();
    ASSERT_NE(browser, nullptr);
    Loads loads;
    loads.follow(*browser);
    browser->load(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(refusedPort())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads.ended(); }, 30000));
    EXPECT_EQ(loads.seen.last().first, Status::failed);
    // A failed load also reports a non-zero error code.
    EXPECT_NE(loads.seen.last().second, 0);
    delete browser->widget();
}

TEST(KioskWebPage, OnlyWebAddressesAndNoNewWindows)
{
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QWebEngineProfile profile;
    ExposedPage page(&profile);
    const auto link = QWebEnginePage::NavigationTypeLinkClicked;
    // With the third argument true, only http and https addresses pass. about:blank is passed with
    // false and is allowed.
    EXPECT_TRUE(page.acceptNavigationRequest(QUrl("https://a.b/"), link, true));
    EXPECT_TRUE(page.acceptNavigationRequest(QUrl("http://127.0.0.1:8/x"), link, true));
    EXPECT_FALSE(page.acceptNavigationRequest(QUrl("file:///etc/hosts"), link, true));
    EXPECT_FALSE(page.acceptNavigationRequest(QUrl("javascript:alert(1)"), link, true));
    EXPECT_FALSE(page.acceptNavigationRequest(QUrl("ftp://x/"), link, true));
    EXPECT_TRUE(page.acceptNavigationRequest(QUrl("about:blank"), link, false)) << "frames keep their sources";
    // Every kind of new window is refused by returning no page.
    for (auto type : {QWebEnginePage::WebBrowserWindow, QWebEnginePage::WebBrowserTab,
                      QWebEnginePage::WebDialog, QWebEnginePage::WebBrowserBackgroundTab})
        EXPECT_EQ(page.createWindow(type), nullptr);
}
