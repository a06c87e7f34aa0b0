#include "app/app_router.h"
#include "app/orvanta_application.h"
#include "app/presentation_services.h"
#include "app/screensaver_overlay.h"
#include "controllers/idle_controller.h"
#include "controllers/presentation_controller.h"
#include "controllers/project_controller.h"
#include "core/service_registry.h"
#include "core/services/background_music_service.h"
#include "support/fake_clock.h"
#include "support/fake_media_player.h"
#include "support/program_builders.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// The services as start-up registers them: the idle controller before the presentation
// controller, which it finds in the registry when it needs it.
TEST(PresentationServices, IdleControllerFindsThePresentationControllerRegisteredAfterIt)
{
    FakeClock clock;
    ServiceRegistry registry;
    auto *projects = registry.put(std::make_shared<ProjectController>());
    auto program = test::makeProgram("prog", {"a", "b"});
    AppSettings settings;
    settings.idleReturnEnabled = true;
    program->programSettings = std::make_shared<const AppSettings>(settings);
    projects->setProject(program);
    auto *idle = registry.put(createIdleController(registry, clock));
    EXPECT_TRUE(idle->isChecking()) << "the start hook read the program's settings";
    auto *presentation = registry.put(std::make_shared<PresentationController>(*projects, clock));
    ASSERT_TRUE(presentation->navigateToPage("b"));

    const auto page = [](RouteBinding *) { return new QLabel; };
    OrvantaApplication app({.routes = {{"/presentation", page, {}}, {"/editor", page, {}}}});
    app.router().setTransitionDuration(0);
    installScreensaver(app, registry);
    EXPECT_NE(qobject_cast<ScreensaverOverlay *>(app.screensaverLayer()), nullptr);
    EXPECT_FALSE(app.screensaverLayer()->isVisibleTo(&app));

    followRouteInPresentation(app, registry);
    EXPECT_EQ(presentation->routeName(), "/presentation");

    app.router().push("/editor");
    EXPECT_EQ(presentation->routeName(), "/editor") << "its schedule log lines name the route";
    clock.advance(120000);
    EXPECT_EQ(presentation->currentIndex(), 1) << "the route comes from the root view";
    app.router().pop();
    clock.advance(1000);
    EXPECT_EQ(presentation->currentIndex(), 0);
}

TEST(PresentationServices, WithoutAnIdleControllerTheRootViewKeepsItsEmptyLayer)
{
    ServiceRegistry registry;
    const auto page = [](RouteBinding *) { return new QLabel; };
    OrvantaApplication app({.routes = {{"/presentation", page, {}}}});
    QWidget *layer = app.screensaverLayer();
    installScreensaver(app, registry);
    EXPECT_EQ(app.screensaverLayer(), layer);
}

TEST(PresentationServices, MusicFollowsTheProgramAndResolvesInsideTheStorage)
{
    test::FakeMediaPlayerFactory players;
    ProjectController projects;
    auto music = createBackgroundMusicService(&projects, nullptr, players.factory());
    music->onStart();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(players.created->isEmpty()) << "music is off by default";

    auto program = test::makeProgram("prog", {"a"});
    AppSettings settings;
    settings.backgroundMusicEnabled = true;
    settings.backgroundMusicSources = {" song.mp3 "};
    program->programSettings = std::make_shared<const AppSettings>(settings);
    projects.setProject(program);
    EXPECT_EQ(music->currentTrack(), "song.mp3");
    music->onClose();
}

} // namespace
