/*
 * Checks page navigation in PresentationController: moving by page id, the history of left pages
 * that backPrevious pops, button actions, entering the presentation, and keeping the shown index
 * when the program changes. Each test loads a program whose first page is home. It then drives the
 * controller and compares the shown page, the history and the recorded currentIndexChanged values.
 */
#include "controllers/presentation_controller_fixture.h"

#include "models/shared_records.h"

using namespace orv;

namespace {

// Builds a button action of the given type with an optional target page id.
ButtonActionModel action(ButtonActionType type, const QString &target = {})
{
    ButtonActionModel model;
    model.type = type;
    model.target = target;
    return model;
}

using PresentationNavigation = orv::test::PresentationControllerTest;

TEST_F(PresentationNavigation, NavigatesByIdAndRecordsTheLeftPage)
{
    load({"a", "b", "c"});
    // Navigating to the page already shown, or to an unknown id, returns false, records no history
    // and emits no index change.
    EXPECT_FALSE(controller.navigateToPage("a")) << "already shown";
    EXPECT_FALSE(controller.navigateToPage("nope")) << "unknown id";
    EXPECT_TRUE(controller.pageHistory().isEmpty());
    EXPECT_TRUE(shownIndexes.isEmpty());

    EXPECT_TRUE(controller.navigateToPage("c"));
    // The false argument skips recording, so c is not added when it is left; history holds only a,
    // left when c was shown.
    EXPECT_TRUE(controller.navigateToPage("b", false));
    EXPECT_EQ(controller.currentIndex(), 1);
    EXPECT_EQ(controller.pageHistory(), QStringList{"a"});
    EXPECT_EQ(shownIndexes, (QList<int>{2, 1}));
}

TEST_F(PresentationNavigation, ButtonActions)
{
    load({"a", "b", "c"});
    // A none action does nothing, even with a target.
    EXPECT_FALSE(controller.handleButtonAction(action(ButtonActionType::none, "b")));
    EXPECT_TRUE(controller.handleButtonAction(action(ButtonActionType::navigatePage, "b")));
    EXPECT_TRUE(controller.handleButtonAction(action(ButtonActionType::navigatePage, "c")));
    EXPECT_FALSE(controller.handleButtonAction(action(ButtonActionType::navigatePage, "missing")));
    EXPECT_EQ(controller.pageHistory(), (QStringList{"a", "b"}));

    // backPrevious pops the last entry, b, and shows it.
    EXPECT_TRUE(controller.handleButtonAction(action(ButtonActionType::backPrevious)));
    EXPECT_EQ(shownId(), "b");
    EXPECT_EQ(controller.pageHistory(), QStringList{"a"});

    EXPECT_TRUE(controller.handleButtonAction(action(ButtonActionType::navigatePage, "c")));
    // backHome shows home and clears the whole history.
    EXPECT_TRUE(controller.handleButtonAction(action(ButtonActionType::backHome)));
    EXPECT_EQ(shownId(), "a");
    EXPECT_TRUE(controller.pageHistory().isEmpty());
    EXPECT_FALSE(controller.handleButtonAction(action(ButtonActionType::backHome))) << "home already";
    EXPECT_FALSE(controller.handleButtonAction(action(ButtonActionType::backPrevious)));
}

TEST_F(PresentationNavigation, BackPreviousSkipsDeletedAndShownPages)
{
    load({"a", "b", "c", "d"});
    // Visiting b, d, c and b leaves history a, b, d, c, with b shown.
    for (const char *id : {"b", "d", "c", "b"})
        controller.navigateToPage(id);
    EXPECT_EQ(controller.pageHistory(), (QStringList{"a", "b", "d", "c"}));
    projects.deletePage("c");
    projects.deletePage("d");

    EXPECT_TRUE(controller.backPrevious()) << "drops c and d (deleted) and b (shown)";
    EXPECT_EQ(shownId(), "a");
    EXPECT_TRUE(controller.pageHistory().isEmpty());
    EXPECT_FALSE(controller.backPrevious());
}

TEST_F(PresentationNavigation, BackPreviousWithEveryHistoryPageDeleted)
{
    load({"a", "b", "c"});
    controller.navigateToPage("b");
    controller.navigateToPage("c");
    // Replaces the program without synchronizing; none of a, b or c exists in it.
    load({"x", "y", "z"});

    // Every history entry is dropped, no page is shown anew, and the index stays at 2.
    EXPECT_FALSE(controller.backPrevious());
    EXPECT_TRUE(controller.pageHistory().isEmpty());
    EXPECT_EQ(controller.currentIndex(), 2);
}

TEST_F(PresentationNavigation, WithoutProgramNothingMoves)
{
    EXPECT_EQ(controller.currentPage(), nullptr);
    // Without a program the home index is 0 and each call below does nothing.
    EXPECT_EQ(controller.homePageIndex(), 0);
    EXPECT_FALSE(controller.navigateToPage("a"));
    EXPECT_FALSE(controller.backHome());
    EXPECT_FALSE(controller.backPrevious());
    controller.synchronizeProject();
    controller.enterPresentation();
    EXPECT_EQ(controller.currentIndex(), 0);
}

TEST_F(PresentationNavigation, EnterPresentationStartsAtHome)
{
    load({"a", "b", "c"});
    projects.setHomePage("b");
    EXPECT_EQ(controller.homePageIndex(), 1);
    controller.navigateToPage("c");
    // enterPresentation goes to the page set as home, index 1 here rather than the first, and
    // clears history.
    controller.enterPresentation();
    EXPECT_EQ(shownId(), "b");
    EXPECT_TRUE(controller.pageHistory().isEmpty());
}

TEST_F(PresentationNavigation, SynchronizeKeepsTheIndexOrGoesHome)
{
    load({"a", "b", "c"});
    controller.navigateToPage("b");
    load({"x", "y"});
    // Synchronizing keeps index 1, so the new program shows y.
    controller.synchronizeProject();
    EXPECT_EQ(shownId(), "y") << "same index in the new program";
    EXPECT_EQ(controller.pageHistory(), QStringList{"a"}) << "history left alone";


    controller.navigateToPage("x");
    // onPageChanged sets the index directly, without recording history.
    controller.onPageChanged(1); // index 1 again
    auto program = orv::test::makeProgram("other", {"home"});
    projects.setProject(program);
    controller.synchronizeProject();
    EXPECT_EQ(shownId(), "home") << "index beyond the new pages: home";

    load({"a", "b", "c"});
    controller.navigateToPage("c");
    program = orv::test::makeProgram("third", {"p", "home"});
    // Home is "home", at index 1, not the first page.
    program->homePageId = "home";
    projects.setProject(program);
    controller.synchronizeProject();
    EXPECT_EQ(shownId(), "home") << "home is not the first page";
}

TEST_F(PresentationNavigation, OnPageChangedLogsAndIgnoresIndexesOutsideThePages)
{
    load({"a", "b"});
    controller.onPageChanged(1);
    // Indexes 5 and -1 are logged as they came but ignored, so the index stays 1.
    controller.onPageChanged(5);
    controller.onPageChanged(-1);
    EXPECT_EQ(controller.currentIndex(), 1);
    EXPECT_EQ(log, (QStringList{"==== onPageChanged 实际翻页：1 ====", "==== onPageChanged 实际翻页：5 ====",
                                "==== onPageChanged 实际翻页：-1 ===="}));
}

} // namespace
