#include "web_engine_environment.h"

#include "web_engine_browser.h"
#include "web_engine_module_api.h"

#include <QDir>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QWebEngineProfile>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <stdexcept>

#include <unistd.h>

// Qt Gui's process-wide context that OpenGL contexts share with (exported by Qt Gui).
QOpenGLContext *qt_gl_global_share_context();
void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace orv {

namespace {

// Chromium ends the whole process when it runs as root with its sandbox on; the sandbox is
// switched off only by the person who starts the application, never by the application.
bool sandboxRefusesToStart()
{
#ifdef Q_OS_UNIX
    if (getuid() != 0 && geteuid() != 0)
        return false;
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return false;
    const QString noSandbox = QStringLiteral("--no-sandbox");
    return !qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(u' ').contains(noSandbox)
        && !QCoreApplication::arguments().contains(noSandbox);
#else
    return false;
#endif
}

// The application draws its window in software. A view that composes through OpenGL, on
// first showing, switches its whole window over to OpenGL composition and remakes the
// window's surface, which ends the process when it happens while the page is painted;
// and OpenGL costs a software renderer's start-up on machines without a GPU. The
// engine's views therefore hand their frames over in software as well. The engine reads
// the process-wide shared context as it starts (Qt makes one only when asked before the
// application object exists); it gets one that was never made, finds it invalid and
// leaves OpenGL alone.
void composeInSoftware()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    if (!qt_gl_global_share_context())
        qt_gl_set_global_share_context(new QOpenGLContext(QCoreApplication::instance()));
}

QWebEngineProfile *createProfile(const QString &applicationDataFolder)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw std::runtime_error("no GUI application object");
    if (sandboxRefusesToStart())
        throw std::runtime_error(
            "running as root needs the browser engine's sandbox switched off "
            "(QTWEBENGINE_DISABLE_SANDBOX=1)");
    const QString folder = QDir(applicationDataFolder).filePath(QString::fromLatin1(WebEngineEnvironment::kDataFolderName));
    if (!QDir().mkpath(folder))
        throw std::runtime_error(("cannot create " + QDir::toNativeSeparators(folder)).toStdString());

    composeInSoftware();
    // A named profile keeps its data on disk; it lives until the application object goes.
    auto *profile = new QWebEngineProfile(QStringLiteral("shared"), QCoreApplication::instance());
    profile->setPersistentStoragePath(folder);
    profile->setCachePath(QDir(folder).filePath(QStringLiteral("cache")));
    return profile;
}

} // namespace

WebEngineEnvironment &WebEngineEnvironment::instance()
{
    static WebEngineEnvironment environment;
    return environment;
}

WebEngineEnvironment::~WebEngineEnvironment()
{
    delete m_profile.data();
}

QString WebEngineEnvironment::engineVersion()
{
    const QString qt = QString::fromLatin1(qWebEngineVersion());
    const QString chromium = QString::fromLatin1(qWebEngineChromiumVersion());
    if (qt.isEmpty())
        return {};
    return QStringLiteral("Qt WebEngine %1 (Chromium %2)").arg(qt, chromium);
}

void WebEngineEnvironment::ensureInitialized(const QString &applicationDataFolder, const Print &print)
{
    if (m_attempted)
        return;
    m_attempted = true;
    const auto say = [&print](const QString &line) {
        if (print)
            print(line);
    };
    try {
        const QString version = engineVersion();
        say(QStringLiteral("WebView2 Runtime 版本: ") + (version.isEmpty() ? QStringLiteral("null") : version));
        if (version.isEmpty()) {
            say(QStringLiteral("未检测到 WebView2 Runtime，网页组件可能无法显示。"));
            return;
        }
        m_profile = createProfile(applicationDataFolder);
    } catch (const std::exception &e) {
        say(QStringLiteral("网页环境初始化失败: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace orv

extern "C" Q_DECL_EXPORT orv::EmbeddedBrowser *orvantaCreateEmbeddedBrowser(const orv::WebEngineRequest &request)
{
    using namespace orv;
    WebEngineEnvironment &environment = WebEngineEnvironment::instance();
    environment.ensureInitialized(request.applicationDataFolder, request.print);
    // No shared profile, no browser: the engine's default profile is not an option (as
    // root it would end the process).
    if (!environment.profile())
        return nullptr;
    return new WebEngineBrowser(environment.profile(), request.options);
}
