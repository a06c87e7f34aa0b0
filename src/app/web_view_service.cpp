/*
 * Creates, at most once per process, the shared named QWebEngineProfile. ensureInitialized prints
 * the engine version and stops when there is none. Otherwise createEnvironment checks for a GUI
 * application and for a sandbox that would refuse to start, creates the data folder and builds the
 * profile there. Each failure is thrown as std::runtime_error, caught in ensureInitialized,
 * printed, and leaves the environment null.
 */
#include "app/web_view_service.h"

#include "core/debug_print.h"
#include "core/errors/app_exceptions.h"

#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QWebEngineProfile>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <unistd.h>

namespace orv {

namespace {

// Chromium ends the whole process when it runs as root with its sandbox on; the sandbox is
// switched off only by the person who starts the application, never by the application.
bool sandboxRefusesToStart()
{
#ifdef Q_OS_UNIX
    // Both ids are checked, so a start with only a root effective id counts as root too.
    if (getuid() != 0 && geteuid() != 0)
        return false;
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return false;
    const QString noSandbox = QStringLiteral("--no-sandbox");
    // The flag must appear as a whole space-separated word in the environment variable or among
    // the program's arguments; for example QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"
    // lets the engine start.
    return !qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(u' ').contains(noSandbox)
        && !QCoreApplication::arguments().contains(noSandbox);
#else
    return false;
#endif
}

void createEnvironment(const QString &applicationDataFolder, QPointer<QWebEngineProfile> &target)
{
    // A core-only application object is refused before any engine work.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw std::runtime_error("no GUI application object");
    if (sandboxRefusesToStart())
        throw std::runtime_error(
            "running as root needs the browser engine's sandbox switched off "
            "(QTWEBENGINE_DISABLE_SANDBOX=1)");
    const QString folder = QDir(applicationDataFolder).filePath(QString::fromLatin1(WebViewService::kDataFolderName));
    if (!QDir().mkpath(folder))
        throw std::runtime_error(("cannot create " + QDir::toNativeSeparators(folder)).toStdString());

    // A named profile keeps its data on disk; it lives until the application object goes.
    auto *profile = new QWebEngineProfile(QStringLiteral("shared"), QCoreApplication::instance());
    profile->setPersistentStoragePath(folder);
    profile->setCachePath(QDir(folder).filePath(QStringLiteral("cache")));
    target = profile;
}

} // namespace

WebViewService &WebViewService::instance()
{
    static WebViewService service;
    return service;
}

WebViewService::WebViewService() = default;

WebViewService::~WebViewService()
{
    // The profile's parent is the application object; if that has already deleted it, the QPointer
    // reads null and deleting null does nothing.
    delete m_environment.data();
}

QString WebViewService::engineVersion()
{
    const QString qt = QString::fromLatin1(qWebEngineVersion());
    const QString chromium = QString::fromLatin1(qWebEngineChromiumVersion());
    if (qt.isEmpty())
        return {};
    return QStringLiteral("Qt WebEngine %1 (Chromium %2)").arg(qt, chromium);
}

void WebViewService::ensureInitialized()
{
    ensureInitialized(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void WebViewService::ensureInitialized(const QString &applicationDataFolder)
{
    if (m_attempted)
        return;
    m_attempted = true;
    try {
        const QString version = engineVersion();
        debugPrint(QStringLiteral("WebView2 Runtime 版本: ")
                   + (version.isEmpty() ? QStringLiteral("null") : version));
        if (version.isEmpty()) {
            debugPrint(QStringLiteral("未检测到 WebView2 Runtime，网页组件可能无法显示。"));
            return;
        }
        createEnvironment(applicationDataFolder, m_environment);
    } catch (const std::exception &e) {
        debugPrint(QStringLiteral("网页环境初始化失败: ") + describeException(e));
    }
}

} // namespace orv
