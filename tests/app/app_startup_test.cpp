/*
 * Drives AppStartup from start() to its first shown screen. It places an OrvantaApplication root
 * view in the given host widget and runs file work on a worker, with beforeFileWork as a hook to
 * fail or delay it. It also calls the plug-in channel and reports through rootViewShown and
 * outcome(). The fixture's FakeClock sets the time limit, so a test steps time itself: 4999 ms
 * leaves the outcome pending, and 5000 ms times it out. Console output goes to the console list,
 * while the fixture records plug-in calls and the previous print function's lines.
 */
#include "app/app_router.h"
#include "app/app_startup.h"
#include "app/web_engine_module.h"
#include "app/orvanta_application.h"
#include "controllers/project_controller.h"
#include "controllers/settings_controller.h"
#include "core/errors/app_exceptions.h"
#include "core/services/log_service.h"
#include "support/fake_clock.h"
#include "models/project_model.h"
#include "presentation/presentation_shell_page.h"
#include "startup_fixture.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// The entry's way to the first screen in a window of its own, with the storage root in a
// temporary folder, a fake clock for the time limit, a plug-in channel that answers
// initializeCom with an error and records every call, and the console captured.
class AppStartupTest : public test::StartupFixture
{
protected:
    // initializeCom is made to fail. The host fills the window through zero-margin layouts, so the
    // root view covers the whole window.
    AppStartupTest()
    {
        comFails = true;
        host = new QWidget(&window);
        auto *layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        window.setLayout(new QVBoxLayout);
        window.layout()->addWidget(host);
        window.resize(640, 360);
    }

    // A worker held back by a test goes on before the fixture waits for it.
    ~AppStartupTest() override { release.release(100); }

    // Builds and starts an AppStartup on the fixture's host, registry and clock, appending every
    // console line to console. The executable path given here is the one the first log entry
    // names, and start() must return true.
    AppStartup *start(std::function<void()> beforeFileWork = {})
    {
        auto *startup = new AppStartup(
            {.assetsPath = {}, .arguments = {}, .messenger = &messenger, .host = host},
            {.registry = &registry,
             .clock = &clock,
             .beforeFileWork = std::move(beforeFileWork),
             .consolePrint = [this](const QString &line) { console << line; },
             .executablePath = "/opt/orvanta/orvanta",
             .routeQtMessages = false});
        EXPECT_TRUE(startup->start());
        return startup;
    }

    // The project currently held by the registry's ProjectController; tests compare pointers to
    // see whether loading replaced it.
    ProjectPtr program() const { return registry.find<ProjectController>()->project(); }

    FakeClock clock;
    QStringList console;
    QSemaphore release;
    QWidget window;
    QWidget *host = nullptr;
};

} // namespace

// On success the console stays empty and the plug-in is asked to initialize COM and then to
// register the launch. The root view shows the presentation route in a full-screen, visible
// window.
TEST_F(AppStartupTest, CompletedStartShowsTheLoadedProgramFullScreenAndStartsTheLog)
{
    AppStartup *startup = start();
    QSignalSpy shown(startup, &AppStartup::rootViewShown);
    ASSERT_TRUE(shown.wait(10000));

    EXPECT_EQ(startup->outcome(), AppStartup::Outcome::completed);
    EXPECT_TRUE(console.isEmpty()) << console.join('\n').toStdString();
    EXPECT_EQ(methods(), QStringList({"initializeCom", "setLaunchAtStartup"}));
    EXPECT_EQ(program()->name, "默认节目");

    OrvantaApplication *root = startup->rootView();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->parentWidget(), host);
    EXPECT_EQ(root->router().currentRoute(), "/presentation");
    EXPECT_NE(dynamic_cast<PresentationShellPage *>(root->router().currentPage()), nullptr)
        << "the route found the services of the start-up's registry";
    EXPECT_TRUE(window.windowState() & Qt::WindowFullScreen);
    EXPECT_EQ(window.geometry(), window.screen()->geometry());
    EXPECT_TRUE(window.isVisible());
    // The browser engine comes up with the first web page, not with the application.
    EXPECT_FALSE(WebEngineModule::instance().isLoaded());
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
        EXPECT_FALSE(maps.readAll().contains("libQt6WebEngineCore")) << "no web engine code in the process";
    }

    // The COM failure went to the console only; the log starts with the start line.
    EXPECT_TRUE(printed.lines.contains("COM 初始化失败: com_init_failed: -2147417850"));
    const LogService *log = registry.find<LogService>();
    ASSERT_FALSE(log->entries().isEmpty());
    EXPECT_EQ(log->entries().first().message, "==== 应用启动：/opt/orvanta/orvanta ====");
    for (const LogEntry &entry : log->entries())
        EXPECT_FALSE(entry.message.startsWith("COM 初始化失败")) << entry.message.toStdString();

    // A null message is passed on to the previous print function but not kept.
    const qsizetype kept = log->entries().size();
    printed.lines.clear();
    debugPrint(std::nullopt);
    EXPECT_EQ(printed.lines, QStringList({"null"}));
    EXPECT_EQ(log->entries().size(), kept);
}

// The root view starts dark and follows a changed theme preference with no event processing in
// between.
TEST_F(AppStartupTest, ThemeFollowsTheSettingsAtOnce)
{
    AppStartup *startup = start();
    QSignalSpy shown(startup, &AppStartup::rootViewShown);
    ASSERT_TRUE(shown.wait(10000));
    OrvantaApplication *root = startup->rootView();
    EXPECT_TRUE(root->isDarkTheme());

    registry.find<SettingsController>()->setThemePreference(AppThemePreference::light);
    EXPECT_FALSE(root->isDarkTheme());
    EXPECT_EQ(root->themeMode(), ThemeMode::light);
}

// A throwing file step ends as failed, with one console line naming the exception type and
// message. The empty program stays and the root view is still shown, while no data folder is
// written and the launch registration is skipped.
TEST_F(AppStartupTest, FailedInitializationIsPrintedAndTheEmptyProgramStays)
{
    AppStartup *startup = start([] { throw FileOperationException("读取文件失败：/mnt/card"); });
    QSignalSpy shown(startup, &AppStartup::rootViewShown);
    ASSERT_TRUE(shown.wait(10000));

    EXPECT_EQ(startup->outcome(), AppStartup::Outcome::failed);
    EXPECT_EQ(console, QStringList({"❌ 初始化发生异常（已被捕捉防白屏）: "
                                    "FileOperationException: 读取文件失败：/mnt/card\n"}));
    EXPECT_EQ(program()->name, "新建项目");
    EXPECT_TRUE(startup->rootView());
    EXPECT_FALSE(QDir(m_dir.filePath("orvdata")).exists()) << "nothing written";
    EXPECT_EQ(methods(), QStringList({"initializeCom"})) << "no launch registration after a failure";
}

TEST_F(AppStartupTest, SlowInitializationShowsTheUiAtTheLimitAndItsProgramLater)
{
    // The worker blocks on release until the test frees it.
    AppStartup *startup = start([this] { release.acquire(); });
    QSignalSpy shown(startup, &AppStartup::rootViewShown);
    const ProjectPtr empty = program();

    clock.advance(4999);
    // Lets queued events run, so that only the clock keeps the start pending at 4999 ms.
    QCoreApplication::processEvents();
    EXPECT_EQ(startup->outcome(), AppStartup::Outcome::pending);
    EXPECT_EQ(shown.count(), 0);

    // Reaching 5000 ms times out during advance itself. The warning is printed and rootViewShown
    // is emitted once, with the empty program still in place.
    clock.advance(1);
    EXPECT_EQ(startup->outcome(), AppStartup::Outcome::timedOut);
    EXPECT_EQ(console, QStringList({"⚠️ 开机初始化超时（存储卡读取慢），强制进入 UI 渲染！"}));
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(program(), empty);
    EXPECT_EQ(registry.find<LogService>()->entries().first().message,
              "==== 应用启动：/opt/orvanta/orvanta ====");

    // Once freed, the worker finishes and the loaded program replaces the empty one. It prints
    // nothing more, shows nothing again, and still registers the launch.
    release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return program() != empty; }, 10000));
    EXPECT_EQ(program()->name, "默认节目");
    EXPECT_EQ(console.size(), 1) << "nothing more is reported";
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(methods().contains("setLaunchAtStartup"));
}
