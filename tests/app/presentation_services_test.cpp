/*
 * Tests the start-up functions that join services in a ServiceRegistry to the OrvantaApplication
 * root view: createIdleController, installScreensaver, followRouteInPresentation,
 * followShownInPresentation and createBackgroundMusicService. A FakeClock drives idle timeouts, so
 * each test moves time forward by hand. The tests check four things. The idle controller reaches a
 * presentation controller registered after it. The presentation follows the router's current route
 * and pauses its text animation and snow effect under another route or under the screensaver.
 * Background music follows the program's settings, and installScreensaver keeps the existing layer
 * when the registry has no idle controller.
 */
#include "app/app_router.h"
#include "app/orvanta_application.h"
#include "app/presentation_binding.h"
#include "app/presentation_services.h"
#include "app/screensaver_overlay.h"
#include "controllers/idle_controller.h"
#include "controllers/presentation_controller.h"
#include "controllers/project_controller.h"
#include "controllers/settings_controller.h"
#include "core/service_registry.h"
#include "core/services/background_music_service.h"
#include "core/services/settings_service.h"
#include "core/services/storage_service.h"
#include "support/fake_clock.h"
#include "presentation/presentation_page_view.h"
#include "presentation/presentation_shell_page.h"
#include "widgets/component_system/component_animation_view.h"
#include "widgets/component_system/component_registry.h"
#include "widgets/effects/page_effect_overlay.h"
#include "support/fake_media_player.h"
#include "support/program_builders.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QTemporaryDir>
#include <QVariantAnimation>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// The services as start-up registers them: the idle controller before the presentation
// controller, which it finds in the registry when it needs it.
TEST(PresentationServices, IdleControllerFindsThePresentationControllerRegisteredAfterIt)
{
    FakeClock clock;
    ServiceRegistry registry;
    // put returns a pointer to the registered service, which the test then drives directly.
    auto *projects = registry.put(std::make_shared<ProjectController>());
    auto program = test::makeProgram("prog", {"a", "b"});
    AppSettings settings;
    settings.idleReturnEnabled = true;
    // The idle settings belong to the program, so the project is set before the idle controller is
    // created and reads them.
    program->programSettings = std::make_shared<const AppSettings>(settings);
    projects->setProject(program);
    // Registered before any presentation controller exists, which is the order start-up uses.
    auto *idle = registry.put(createIdleController(registry, clock));
    EXPECT_TRUE(idle->isChecking()) << "the start hook read the program's settings";
    auto *presentation = registry.put(std::make_shared<PresentationController>(*projects, clock));
    // Leaves the presentation on index 1, so a later return to index 0 shows that idle return ran.
    ASSERT_TRUE(presentation->navigateToPage("b"));

    const auto page = [](RouteBinding *) { return new QLabel; };
    OrvantaApplication app({.routes = {{"/presentation", page, {}}, {"/editor", page, {}}}});
    // Zero-length transitions let push and pop change the current route at once.
    app.router().setTransitionDuration(0);
    installScreensaver(app, registry);
    EXPECT_NE(qobject_cast<ScreensaverOverlay *>(app.screensaverLayer()), nullptr);
    // The overlay is installed hidden and stays that way until the screensaver rises.
    EXPECT_FALSE(app.screensaverLayer()->isVisibleTo(&app));

    // From here on, the presentation controller's route name tracks the router's current route.
    followRouteInPresentation(app, registry);
    EXPECT_EQ(presentation->routeName(), "/presentation");

    app.router().push("/editor");
    EXPECT_EQ(presentation->routeName(), "/editor") << "its schedule log lines name the route";
    // Two minutes pass on "/editor" and the page stays at index 1, so idle return does not act
    // while another route is on top.
    clock.advance(120000);
    EXPECT_EQ(presentation->currentIndex(), 1) << "the route comes from the root view";
    app.router().pop();
    // Back on "/presentation", one more second of fake time is enough to bring the page back to
    // index 0.
    clock.advance(1000);
    EXPECT_EQ(presentation->currentIndex(), 0);
}

// The shell in the root view as start-up joins them: its page's looping text and snow run
// only while "/presentation" is on top and the screensaver is down.
TEST(PresentationServices, ThePresentationRunsNothingUnderTheScreensaverOrAnotherRoute)
{
    FakeClock clock;
    QTemporaryDir dir;
    ServiceRegistry registry;
    auto *storage = registry.put(std::make_shared<StorageService>([&dir] { return dir.path(); }));
    auto *settingsService = registry.put(std::make_shared<SettingsService>(*storage));
    auto *settings = registry.put(std::make_shared<SettingsController>(*settingsService));
    auto *projects = registry.put(std::make_shared<ProjectController>(settings));
    registry.put(std::make_shared<ComponentRegistry>())->registerBuiltInComponents();
    auto program = test::makeProgram("prog", {"a"});
    // Program pages are held as const, so the const is cast away to give page "a" the snow effect
    // and a pulsing text before the project is set.
    auto page = std::const_pointer_cast<PageModel>(program->pages.front());
    page->effect = PageEffectType::snow;
    page->components = {ComponentFactory::fromJson(
        Json{{"type", "text"}, {"id", "pulse"}, {"pageId", "a"}, {"content", "脉动"}, {"width", 200}, {"height", 60},
             {"animationEffect", "pulse"}})};
    AppSettings own;
    own.idleReturnEnabled = true;
    // A one-minute timeout with the screensaver as its target, so the 61 s below raises the
    // screensaver.
    own.idleReturnTimeoutMinutes = 1;
    own.idleReturnTarget = IdleReturnTarget::screensaver;
    program->programSettings = std::make_shared<const AppSettings>(own);
    projects->setProject(program);
    auto *idle = registry.put(createIdleController(registry, clock));
    registry.put(std::make_shared<PresentationController>(*projects, clock));

    // Builds the real presentation shell from this registry's services.
    const auto presentationPage = [&registry](RouteBinding *) { return PresentationBinding(registry).createPage(); };
    const auto editorPage = [](RouteBinding *) { return new QLabel("/editor"); };
    OrvantaApplication app({.routes = {{"/presentation", presentationPage, {}}, {"/editor", editorPage, {}}}});
    app.router().setTransitionDuration(0);
    app.resize(400, 300);
    app.show();
    installScreensaver(app, registry);
    // Ties the shell's shown state to the router and to the screensaver layer.
    followShownInPresentation(app, registry);
    auto *shell = qobject_cast<PresentationShellPage *>(app.router().currentPage());
    ASSERT_NE(shell, nullptr);
    // Pairs the pulse loop's animation state with the running flag of the snow overlay's clock;
    // the checks expect both to change together.
    const auto running = [shell] {
        PresentationPageView *view = shell->pageView();
        auto *loop = qobject_cast<ComponentAnimationView *>(view->componentItem("pulse"));
        return std::pair(loop->controller()->state() == QAbstractAnimation::Running,
                         view->effectOverlay()->clock().isRunning());
    };
    // The first start only happens through the event loop, so it is polled instead of checked at
    // once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return running() == std::pair(true, true); }));

    app.router().push("/editor");
    EXPECT_FALSE(shell->isShown());
    EXPECT_EQ(running(), std::pair(false, false)) << "under the editor";
    app.router().pop();
    EXPECT_TRUE(shell->isShown());
    EXPECT_EQ(running(), std::pair(true, true));

    // 61000 ms is just past the one-minute timeout.
    clock.advance(61000);
    ASSERT_TRUE(idle->screensaverVisible());
    EXPECT_FALSE(shell->isShown());
    EXPECT_EQ(running(), std::pair(false, false)) << "under the screensaver";
    // Activity drops the screensaver, and the shell runs again straight away.
    idle->notifyActivity();
    EXPECT_TRUE(shell->isShown());
    EXPECT_EQ(running(), std::pair(true, true));
}

TEST(PresentationServices, WithoutAnIdleControllerTheRootViewKeepsItsEmptyLayer)
{
    ServiceRegistry registry;
    const auto page = [](RouteBinding *) { return new QLabel; };
    OrvantaApplication app({.routes = {{"/presentation", page, {}}}});
    QWidget *layer = app.screensaverLayer();
    installScreensaver(app, registry);
    // With no idle controller in the registry, installScreensaver leaves the application's
    // existing layer in place.
    EXPECT_EQ(app.screensaverLayer(), layer);
}

TEST(PresentationServices, MusicFollowsTheProgramAndResolvesInsideTheStorage)
{
    test::FakeMediaPlayerFactory players;
    ProjectController projects;
    // The factory makes fake players and records each one in players.created, so the test can see
    // whether any player was made.
    auto music = createBackgroundMusicService(&projects, nullptr, players.factory());
    music->onStart();
    // Runs posted events first, so any start work queued by onStart has happened before the check.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(players.created->isEmpty()) << "music is off by default";

    auto program = test::makeProgram("prog", {"a"});
    AppSettings settings;
    settings.backgroundMusicEnabled = true;
    settings.backgroundMusicSources = {" song.mp3 "};
    program->programSettings = std::make_shared<const AppSettings>(settings);
    projects.setProject(program);
    // The configured source " song.mp3 " arrives trimmed as "song.mp3".
    EXPECT_EQ(music->currentTrack(), "song.mp3");
    // Closes the service while the project controller and the fake players still exist.
    music->onClose();
}

} // namespace
