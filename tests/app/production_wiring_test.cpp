// The running application's wiring: the services AppBinding registers, the routes of
// AppPages over that registry and the presentation shell they build, driven as a visitor
// or an operator would drive them.

#include "app/app_binding.h"
#include "app/app_router.h"
#include "app/orvanta_application.h"
#include "controllers/presentation_controller.h"
#include "controllers/program_library_controller.h"
#include "controllers/project_controller.h"
#include "core/media/feedback_sound.h"
#include "core/services/settings_service.h"
#include "core/services/storage_service.h"
#include "support/fake_clock.h"
#include "widgets/common/design_viewport.h"
#include "models/component_factory.h"
#include "presentation/presentation_page_view.h"
#include "presentation/presentation_shell_page.h"
#include "startup_fixture.h"
#include "support/fake_media_player.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// A page whose one button, at (100, 100, 200, 100) of the 800 x 600 design, goes to `target`.
PagePtr pageWithButton(const QString &id, const QString &target)
{
    auto page = std::make_shared<PageModel>();
    page->id = id;
    page->name = id;
    page->components.push_back(ComponentFactory::fromJson(
        {{"id", "go"}, {"pageId", id.toStdString()}, {"type", "button"}, {"x", 100}, {"y", 100},
         {"width", 200}, {"height", 100}, {"text", "go"},
         {"action", {{"type", "navigatePage"}, {"target", target.toStdString()}}}}));
    return page;
}

// A program of `pageCount` pages p1, p2, ... of the given id, each with a button to the next
// (the last to the first), with its own settings when given.
ProjectPtr programOf(const QString &id, int pageCount, std::optional<AppSettings> own = AppSettings{})
{
    auto program = std::make_shared<ProjectModel>();
    program->id = id;
    program->name = id;
    for (int i = 1; i <= pageCount; ++i)
        program->pages.push_back(pageWithButton(id + QString::number(i), id + QString::number(i % pageCount + 1)));
    program->homePageId = program->pages.front()->id;
    program->landscapeResolution = {{}, 800, 600};
    if (own) {
        own->scheduleEnabled = false;
        own->pageTransitionEffect = PageTransitionEffect::none;
        program->programSettings = std::make_shared<const AppSettings>(*own);
    }
    return program;
}

// The registry as start-up fills it (storage in a temporary folder) and the root view over it,
// with a fake clock for the screens and a fake player for the touch-feedback sounds.
class ProductionWiringTest : public test::StartupFixture
{
protected:
    ProductionWiringTest()
    {
        FeedbackSound::reset();
        FeedbackSound::setSoundFolder(m_dir.filePath("sounds"));
        FeedbackSound::setPlayerFactory(players.factory());
        AppBinding::dependencies(registry);
        registry.find<StorageService>()->initialize();
        registry.find<SettingsService>()->initialize();
    }

    ~ProductionWiringTest() override
    {
        app.reset();
        FeedbackSound::reset();
        FeedbackSound::setSoundFolder({});
        FeedbackSound::setPlayerFactory({});
        FeedbackSound::setSettingsSource({});
    }

    // Opens the root view on "/presentation" and lets it enter presentation.
    PresentationShellPage &openApp()
    {
        app = makeRootView(clock);
        app->resize(800, 600);
        app->show();
        settle();
        auto *shell = dynamic_cast<PresentationShellPage *>(app->router().currentPage());
        EXPECT_NE(shell, nullptr) << "the route found the services of this registry";
        return *shell;
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // A real click on the shown page's button.
    void tapButton(PresentationShellPage &shell)
    {
        clock.advance(1000); // any entrance has ended
        DesignViewport *viewport = shell.viewport();
        QTest::mouseClick(viewport->viewport(), Qt::LeftButton, {},
                          viewport->mapFromScene(QPointF(200, 150)));
        settle();
    }

    ProjectController &projects() const { return *registry.find<ProjectController>(); }
    PresentationController &presentation() const { return *registry.find<PresentationController>(); }
    ProgramLibraryController &library() const { return *registry.find<ProgramLibraryController>(); }

    FakeClock clock;
    test::FakeMediaPlayerFactory players;
    std::unique_ptr<OrvantaApplication> app;
};

TEST_F(ProductionWiringTest, ATapFollowsTheCurrentProgramsTouchFeedback)
{
    AppSettings silent;
    silent.touchFeedbackEnabled = false;
    silent.touchFeedbackSound = FeedbackSoundType::ding;
    AppSettings ding;
    ding.touchFeedbackSound = FeedbackSoundType::ding;
    const struct
    {
        const char *name;
        ProjectPtr program;
        QStringList calls;
    } cases[] = {
        {"feedback off", programOf("off", 2, silent), {}},
        {"ding", programOf("ding", 2, ding),
         {"open " + m_dir.filePath("sounds/feedback_ding.wav") + " play"}},
        {"the global settings' default", programOf("global", 2, std::nullopt),
         {"open " + m_dir.filePath("sounds/feedback_click.wav") + " play"}},
    };
    PresentationShellPage &shell = openApp();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FeedbackSound::reset();
        players.created->clear();
        projects().setProject(c.program);
        settle();
        presentation().backHome();
        tapButton(shell);
        EXPECT_EQ(presentation().currentIndex(), 1) << "the action ran";
        const QStringList calls = players.created->isEmpty() ? QStringList() : players.created->front()->calls;
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(ProductionWiringTest, AProgramSwitchThroughTheLibraryKeepsThePresentationInStep)
{
    PresentationShellPage &shell = openApp();
    library().importProject(*programOf("a", 3));
    settle();
    tapButton(shell); // a1 -> a2
    ASSERT_EQ(presentation().currentIndex(), 1);
    ASSERT_EQ(presentation().pageHistory(), QStringList{"a1"});

    // The new program has a second page: it stays there, with the history kept.
    library().importProject(*programOf("b", 3));
    settle();
    EXPECT_EQ(projects().project()->id, "b");
    EXPECT_EQ(presentation().currentIndex(), 1);
    EXPECT_EQ(presentation().pageHistory(), QStringList{"a1"}) << "not started again";
    ASSERT_TRUE(shell.pageView());
    EXPECT_EQ(shell.pageView()->page()->id, "b2");

    // One without it shows its home page.
    library().importProject(*programOf("c", 1));
    settle();
    EXPECT_EQ(presentation().currentIndex(), 0);
    EXPECT_EQ(shell.pageView()->page()->id, "c1");
    EXPECT_EQ(presentation().pageHistory(), QStringList{"a1"});
}

} // namespace
