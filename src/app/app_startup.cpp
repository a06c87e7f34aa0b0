#include "app/app_startup.h"

#include "app/app_binding.h"
#include "app/app_initialization.h"
#include "app/material_drop_channel.h"
#include "app/orvanta_application.h"
#include "app/presentation_services.h"
#include "channel/method_channel.h"
#include "controllers/settings_controller.h"
#include "core/debug_print.h"
#include "core/errors/app_exceptions.h"
#include "core/media/media_player.h"
#include "core/services/log_service.h"
#include "app/platform_actions.h"
#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"
#include "core/ui/font_substitutions.h"
#include "settings/settings_page_state.h"

#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace orv {

AppStartup::AppStartup(const AppLaunchContext &context, AppStartupOptions options)
    : QObject(context.host), m_context(context), m_options(std::move(options))
{
    m_registry = m_options.registry ? m_options.registry : &AppBinding::registry();
    if (m_options.executablePath.isEmpty())
        m_options.executablePath = AppInitialization::resolvedExecutablePath();
}

AppStartup::~AppStartup()
{
    // The dialogs' environment must not point at a registry that may go with this start.
    if (MaterialDialogEnvironment::current().services == m_registry)
        MaterialDialogEnvironment::setCurrent({});
}

OrvantaApplication *AppStartup::rootView() const
{
    return m_root;
}

bool AppStartup::start()
{
    if (!m_context.host || !m_context.host->layout() || !m_context.messenger)
        return false;
    if (m_options.routeQtMessages)
        routeQtMessagesToDebugPrint();
    // Until the root view is in, the window shows black rather than an empty frame.
    m_context.host->setAutoFillBackground(true);
    QPalette palette = m_context.host->palette();
    palette.setColor(QPalette::Window, Qt::black);
    m_context.host->setPalette(palette);

    initializeMediaEngine();
    installFontSubstitutions();
    // The material library's dialogs find the library in the registry and the runner's drops
    // on its messenger.
    MaterialDialogEnvironment::setCurrent({
        .services = m_registry,
        .installDropHandler = materialDropInstaller(m_context.messenger),
    });
    // The settings window shows the application's version and build number, and its
    // "退出软件" and the update flow end the application natively.
    SettingsPlatform::setCurrent({.packageInfo = [] {
                                      return std::optional(SettingsPlatform::PackageInfo{
                                          QStringLiteral(ORVANTA_VERSION), QStringLiteral(ORVANTA_BUILD_NUMBER)});
                                  },
                                  .exitApp = [] { PlatformActions::exitApp(); }});
    initializeCom();

    ClockSource &clock = m_options.clock ? *m_options.clock : ClockSource::system();
    m_limit = clock.createTimer();
    m_limit->setSingleShot(true);
    connect(m_limit.get(), &ClockTimer::timeout, this, [this] { settle(Outcome::timedOut); });
    m_limit->start(m_options.initializationLimitMs);

    AppInitialization *initialization = AppBinding::initialize({
        .registry = m_registry,
        .messenger = m_context.messenger,
        .executablePath = m_options.executablePath,
        .beforeFileWork = m_options.beforeFileWork,
    });
    connect(initialization, &AppInitialization::finished, this,
            [this](bool succeeded, const QString &error) {
                settle(succeeded ? Outcome::completed : Outcome::failed, error);
            });
    return true;
}

void AppStartup::initializeCom()
{
    try {
        MethodChannel channel(QString::fromLatin1(PlatformActions::kChannel), m_context.messenger);
        channel.invokeMethod(QStringLiteral("initializeCom"), {}, [](const MethodReply &reply) {
            if (!reply.isSuccess())
                debugPrint(QStringLiteral("COM 初始化失败: ") + reply.describe());
        });
    } catch (const std::exception &e) {
        debugPrint(QStringLiteral("COM 初始化失败: ") + describeException(e));
    }
}

void AppStartup::settle(Outcome outcome, const QString &error)
{
    // Only the first of the initialisation's end and the limit counts; what the
    // initialisation does after a time-out takes effect without a word from here.
    if (m_outcome != Outcome::pending)
        return;
    m_outcome = outcome;
    m_limit->stop();
    if (outcome == Outcome::failed)
        printToConsole(QStringLiteral("❌ 初始化发生异常（已被捕捉防白屏）: ") + error
                       + QLatin1Char('\n'));
    else if (outcome == Outcome::timedOut)
        printToConsole(QStringLiteral("⚠️ 开机初始化超时（存储卡读取慢），强制进入 UI 渲染！"));
    showApplication();
}

void AppStartup::showApplication()
{
    ServiceRegistry *injected = m_options.registry;
    installLogTap([injected]() -> LogService * {
        ServiceRegistry *registry = injected ? injected : AppBinding::existingRegistry();
        return registry ? registry->find<LogService>() : nullptr;
    });
    debugPrint(QStringLiteral("==== 应用启动：") + m_options.executablePath + QStringLiteral(" ===="));

    if (!m_context.host)
        return;
    ServiceRegistry *registry = m_registry;
    OrvantaApplication::Options options;
    options.registry = registry;
    options.initialBinding = [registry] {
        runGuarded(QStringLiteral("服务注册失败: "), [registry] { AppBinding::dependencies(*registry); });
    };
    options.onActivity = [registry] { AppBinding::notifyActivity(*registry); };
    auto *root = new OrvantaApplication(std::move(options), m_context.host);
    m_root = root;
    installScreensaver(*root, *registry);
    followRouteInPresentation(*root, *registry);
    followShownInPresentation(*root, *registry);
    // The theme follows the settings at once; without settings it stays dark.
    if (auto *settings = registry->find<SettingsController>()) {
        root->setThemeMode(settings->themeMode());
        connect(settings, &SettingsController::themeModeChanged, root,
                &OrvantaApplication::setThemeMode);
    }
    m_context.host->layout()->addWidget(root);
    prepareWindow();
    emit rootViewShown();
}

void AppStartup::prepareWindow()
{
    // The runner made the window at its first size; the kiosk runs full screen, which
    // also leaves no title bar. The window first takes the whole screen itself, for
    // displays without a window manager to carry out the full-screen state.
    QWidget *window = m_context.host->window();
    if (window != m_context.host) {
        if (const QScreen *screen = window->screen())
            window->setGeometry(screen->geometry());
        window->setWindowState((window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized))
                               | Qt::WindowFullScreen);
        window->show();
        window->raise();
        window->activateWindow();
    }
    m_root->setFocus(Qt::OtherFocusReason);
}

void AppStartup::printToConsole(const QString &line) const
{
    if (m_options.consolePrint)
        m_options.consolePrint(line);
    else
        consoleDebugPrint(line, std::nullopt);
}

} // namespace orv
