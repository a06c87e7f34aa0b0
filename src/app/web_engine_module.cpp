#include "app/web_engine_module.h"

#include "core/debug_print.h"
#include "webengine/web_engine_module_api.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStandardPaths>

#include <dlfcn.h>

namespace orv {

namespace {

// The folder of the application module itself: the engine module is built and shipped
// beside it.
QString applicationModuleFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&applicationModuleFolder), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

// Qt WebEngine, loaded after the application object, reminds on loading that it shares no
// OpenGL context with the application: the module has its pages composed in software
// (see the module), so that is the choice made here, not a fault, and is left out of the
// console and the log.
bool isExpectedLoadNotice(const QString &message)
{
    return message.startsWith(QLatin1String("Qt WebEngine seems to be initialized from a plugin"))
        || message.startsWith(QLatin1String("WebEngineContext used before QtWebEngineCore::initialize()"));
}

QtMessageHandler g_outer = nullptr;

void filterLoadNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (isExpectedLoadNotice(message))
        return;
    if (g_outer)
        g_outer(type, context, message);
}

// Runs the call with the load notices left out.
template <class Fn>
auto withoutLoadNotices(Fn &&fn)
{
    g_outer = qInstallMessageHandler(filterLoadNotices);
    struct Restore
    {
        ~Restore() { qInstallMessageHandler(g_outer); }
    } restore;
    return fn();
}

} // namespace

WebEngineModule &WebEngineModule::instance()
{
    static WebEngineModule module;
    return module;
}

bool WebEngineModule::load()
{
    if (m_attempted)
        return m_create != nullptr;
    m_attempted = true;
    QLibrary library(QDir(applicationModuleFolder()).filePath(QString::fromLatin1(kLibraryName)));
    const bool loaded = withoutLoadNotices([&library] { return library.load(); });
    if (!loaded) {
        debugPrint(QStringLiteral("网页环境初始化失败: ") + library.errorString());
        return false;
    }
    // QLibrary does not unload on destruction: the entry stays valid.
    m_create = reinterpret_cast<void *>(library.resolve(kCreateEmbeddedBrowserSymbol));
    if (!m_create)
        debugPrint(QStringLiteral("网页环境初始化失败: ") + library.errorString());
    return m_create != nullptr;
}

EmbeddedBrowser *WebEngineModule::createBrowser(const EmbeddedBrowserOptions &options)
{
    if (!load())
        return nullptr;
    WebEngineRequest request;
    request.options = options;
    request.applicationDataFolder = m_dataFolder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        : m_dataFolder;
    request.print = [](const QString &line) { debugPrint(line); };
    auto create = reinterpret_cast<CreateEmbeddedBrowserFn>(m_create);
    return withoutLoadNotices([&] { return create(request); });
}

} // namespace orv
