// The application as main() starts it: AppStartup on the process-wide registry, with the
// services of AppBinding and the routes of AppPages. The registry lives until the process
// ends, so these tests have a binary of their own.

#include "app/app_binding.h"
#include "app/app_router.h"
#include "app/app_startup.h"
#include "app/orvanta_application.h"
#include "app/startup_fixture.h"
#include "support/fake_clock.h"
#include "models/components/time_component.h"
#include "presentation/presentation_page_view.h"
#include "presentation/presentation_shell_page.h"
#include "support/program_builders.h"
#include "widgets/component_system/component_animation_view.h"
#include "widgets/component_system/views/info/live_time_view.h"
#include "widgets/effects/page_effect_overlay.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// A program of one page with a clock, a pulsing text and snow, in the storage root that
// the process-wide registry is given before start-up.
class ShownPagesTest : public test::StartupFixture
{
protected:
    // A StorageService rooted in the fixture's temporary directory goes into the process-wide
    // registry, and the program is written as JSON under its programs folder. Both happen before
    // start(), which passes a null registry and so runs on that process-wide one.
    ShownPagesTest()
    {
        const QString base = m_dir.path();
        AppBinding::registry().put(std::make_shared<StorageService>([base] { return base; }));
        auto program = test::makeProgram("5b0a7f3e-2c51-4f0e-9d7a-8e1f2b3c4d5e", {"a"});
        auto page = std::const_pointer_cast<PageModel>(program->pages.front());
        page->effect = PageEffectType::snow;
        page->components = {
            ComponentFactory::fromJson(Json{{"type", "time"}, {"id", "clock"}, {"pageId", "a"},
                                            {"format", "HH:mm:ss"}, {"width", 300}, {"height", 80}}),
            ComponentFactory::fromJson(Json{{"type", "text"}, {"id", "pulse"}, {"pageId", "a"}, {"content", "脉动"},
                                            {"y", 100}, {"width", 300}, {"height", 80},
                                            {"animationEffect", "pulse"}})};
        EXPECT_TRUE(QDir().mkpath(root() + "/programs"));
        QFile file(root() + "/programs/" + program->id + ".json");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(program->toJson().dump()));
    }

    // Places a host widget inside a 640 by 360 window. It starts the application on the fake
    // clock, with console output dropped and Qt messages not routed, then waits up to 10 s for the
    // root view.
    OrvantaApplication *start()
    {
        host = new QWidget(&window);
        host->setLayout(new QVBoxLayout);
        window.setLayout(new QVBoxLayout);
        window.layout()->addWidget(host);
        window.resize(640, 360);
        auto *startup = new AppStartup({.assetsPath = {}, .arguments = {}, .messenger = &messenger, .host = host},
                                       {.registry = nullptr,
                                        .clock = &clock,
                                        .consolePrint = [](const QString &) {},
                                        .executablePath = "/opt/orvanta/orvanta",
                                        .routeQtMessages = false});
        EXPECT_TRUE(startup->start());
        // The spy is attached after start() returns, so the wait relies on rootViewShown being
        // emitted later, from the event loop.
        QSignalSpy shown(startup, &AppStartup::rootViewShown);
        EXPECT_TRUE(shown.wait(10000));
        return startup->rootView();
    }

    FakeClock clock;
    QWidget window;
    QWidget *host = nullptr;
};

} // namespace

TEST_F(ShownPagesTest, LiveItemsStopUnderAnotherRouteAndResumeOnTop)
{
    OrvantaApplication *root = start();
    ASSERT_TRUE(root);
    // A zero transition lets the checks made right after push and pop see the finished change.
    root->router().setTransitionDuration(0);
    auto *shell = qobject_cast<PresentationShellPage *>(root->router().currentPage());
    ASSERT_NE(shell, nullptr) << "the presentation shell over the process-wide services";
    // The page view and its items appear after start-up rather than at once, so the test waits for
    // the pulsing text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell->pageView() && shell->pageView()->componentItem("pulse"); }));
    PresentationPageView *view = shell->pageView();
    auto *time = qobject_cast<LiveTimeView *>(view->componentItem("clock"));
    auto *loop = qobject_cast<ComponentAnimationView *>(view->componentItem("pulse"));
    ASSERT_TRUE(time && loop && view->effectOverlay());
    // Covers three live items: whether the clock ticks, whether the pulse animation runs, and
    // whether the snow overlay's clock runs.
    const auto running = [&] {
        return std::tuple(time->isRunning(), loop->controller()->state() == QAbstractAnimation::Running,
                          view->effectOverlay()->clock().isRunning());
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return running() == std::tuple(true, true, true); }));

    // Each pushed route covers the shell and stops all three; popping shows the shell again, and
    // all three resume.
    for (const char *route : {"/editor", "/settings"}) {
        ASSERT_TRUE(root->router().push(route));
        EXPECT_FALSE(shell->isShown()) << route;
        EXPECT_EQ(running(), std::tuple(false, false, false)) << route;
        ASSERT_TRUE(root->router().pop());
        EXPECT_TRUE(shell->isShown()) << route;
        EXPECT_EQ(running(), std::tuple(true, true, true)) << route;
    }
}
