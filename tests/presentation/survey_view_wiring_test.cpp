/*
 * Builds the application's real route table over the fixture's controllers and a registry of
 * built-in components, then pushes the presentation route and plays a stored survey page through
 * it. The survey's limit runs on the fixture's fake clock, which the route table receives.
 * Advancing that clock by 60,000 ms therefore ends the attempt without any real waiting.
 */
#include "app/app_pages.h"
#include "app/app_router.h"
#include "app/presentation_binding.h"
#include "core/service_registry.h"
#include "models/component_factory.h"
#include "presentation/presentation_page_view.h"
#include "presentation/shell_fixture.h"
#include "widgets/component_system/views/survey/survey_attempt.h"
#include "widgets/component_system/views/survey/survey_panel.h"
#include "widgets/component_system/views/survey/survey_view.h"

#include <QLabel>
#include <QPushButton>

namespace orv {
namespace {

using test::ShellTest;

// Returns the first push button under root whose text matches exactly and that would be visible if
// root were shown, or null. Buttons hidden in other panel states are skipped.
QPushButton *buttonIn(QWidget *root, const QString &text)
{
    for (QPushButton *b : root->findChildren<QPushButton *>())
        if (b->text() == text && b->isVisibleTo(root))
            return b;
    return nullptr;
}

// A stored survey played through the route table: the view is built by the registered
// renderer, answers in presentation and counts down on the route's clock.
TEST_F(ShellTest, SurveyOfTheRouteTableIsAnsweredAndTimedOnTheRoutesClock)
{
    ComponentRegistry builtIns;
    builtIns.registerBuiltInComponents();
    // A timeLimit of 1 is expected to show as 01:00 below, so the limit counts minutes. The first
    // question's answer letter A is expected to match its first option.
    const Json survey = {
        {"id", "s1"}, {"pageId", "home"}, {"type", "survey"}, {"x", 0.0}, {"y", 0.0},
        {"width", 400.0}, {"height", 300.0}, {"timeLimit", 1}, {"showStartScreen", true},
        {"questions",
         Json::array({{{"title", "一"}, {"type", "single"}, {"options", {"甲", "乙"}}, {"correctAnswer", "A"}},
                      {{"title", "二"}, {"type", "judge"}, {"options", {"对", "错"}}, {"correctAnswer", "错"}}})}};
    projects.setProject(test::shellProgram(
        "prog", {test::shellPage("home", 0xFF000000, {ComponentFactory::fromJson(survey)})}));

    ServiceRegistry services;
    // The registry takes shared pointers, so the fixture-owned objects are wrapped with deleters
    // that do nothing. The fixture, not the registry, destroys them.
    services.put(std::shared_ptr<PresentationController>(&presentation, [](auto *) {}));
    services.put(std::shared_ptr<ProjectController>(&projects, [](auto *) {}));
    services.put(std::shared_ptr<SettingsController>(&settings, [](auto *) {}));
    services.put(std::shared_ptr<ComponentRegistry>(&builtIns, [](auto *) {}));
    AppRouter router;
    router.setTransitionDuration(0);
    for (const AppRoute &r : AppPages::pages(services, router, &clock))
        router.addRoute(r);
    router.resize(400, 300);
    static_cast<QWidget &>(router).show();
    ASSERT_TRUE(router.push("/presentation"));
    auto *shell = qobject_cast<PresentationShellPage *>(router.currentPage());
    ASSERT_NE(shell, nullptr);
    // Lets the shell enter presentation and build its page view before the view is looked up.
    settle();
    ASSERT_NE(shell->pageView(), nullptr);
    auto *view = qobject_cast<SurveyView *>(shell->pageView()->componentItem("s1"));
    ASSERT_NE(view, nullptr);
    // The renderer built the survey for presentation, where it takes answers.
    ASSERT_TRUE(view->interactive());
    SurveyAttempt &attempt = *view->attempt();
    EXPECT_TRUE(attempt.startScreenShowing());

    QPushButton *start = buttonIn(view->panel(), QStringLiteral("开始答题"));
    ASSERT_NE(start, nullptr);
    start->click();
    settle();
    EXPECT_EQ(view->panel()->remainingLabel()->text(), QStringLiteral("剩余 01:00"));
    // Only the first question is answered, and correctly. The second stays unanswered, so the
    // correct count comes out as 1.
    attempt.answerChoice(0, QStringLiteral("甲"));
    settle();
    // One minute on the fake clock runs the limit out. The attempt then finishes on time, keeps
    // its score and offers its restart button.
    clock.advance(60'000);
    settle();
    EXPECT_TRUE(attempt.finished());
    EXPECT_EQ(attempt.correctCount(), 1);
    EXPECT_NE(buttonIn(view->panel(), QStringLiteral("重新答题")), nullptr);
}

} // namespace
} // namespace orv
