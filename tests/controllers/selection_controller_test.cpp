/*
 * Tests how the selection controller tracks a page, a set of selected component ids and one
 * primary id over a project the project controller owns. Toggles grow or shrink the set and move
 * the primary, selecting a page drops the primary but keeps the set, and ids that do not exist are
 * ignored without emitting a signal. Readers filter the set against the current project at once.
 * Stale ids are dropped from the stored state only when `reconcile()` is called after the project
 * is replaced.
 */
#include "controllers/project_controller.h"
#include "controllers/selection_controller.h"
#include "support/program_builders.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orv;
using orv::test::makePage;
using orv::test::makeProgram;
using orv::test::textComponent;

namespace {

// The third argument of textComponent sets the stacking order, giving A, C and B from top to
// bottom.
class SelectionControllerTest : public ::testing::Test
{
protected:
    SelectionControllerTest()
    {
        auto program = makeProgram("show", {});
        // Page "p1": A on top of C on top of B; page "p2": D.
        program->pages = {makePage("p1", {textComponent("A", "p1", 3), textComponent("B", "p1", 1),
                                          textComponent("C", "p1", 2)}),
                          makePage("p2", {textComponent("D", "p2")})};
        program->homePageId = "p1";
        projects.setProject(program);
    }

    // Keeps the order `multiSelectedComponents` returns; the tests show that order is ascending
    // zIndex.
    QStringList multiSelectedIds() const
    {
        QStringList ids;
        for (const ComponentPtr &component : selection.multiSelectedComponents())
            ids << component->id;
        return ids;
    }

    ProjectController projects;
    // Declared after `projects` so that the controller it refers to is already constructed when
    // `selection` is built.
    SelectionController selection{projects};
};

TEST_F(SelectionControllerTest, ToggleAddsAndRemovesAndMovesThePrimary)
{
    struct Step
    {
        QString toggled;
        QStringList set;
        std::optional<QString> primary;
    };
    // Each row gives the id toggled, the whole set afterwards and the primary afterwards; the
    // toggles run in order on one controller.
    const Step steps[] = {
        {"A", {"A"}, "A"},
        {"B", {"A", "B"}, "B"},
        {"C", {"A", "B", "C"}, "C"},
        {"C", {"A", "B"}, "B"}, // the primary left: the last remaining one
        {"A", {"B"}, "B"},      // not the primary: it stays
        {"B", {}, std::nullopt},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.toggled.toStdString());
        selection.toggleSelectComponent("p1", step.toggled);
        EXPECT_EQ(selection.selectedComponentIds(), step.set);
        EXPECT_EQ(selection.selectedComponentId(), step.primary);
        EXPECT_EQ(selection.selectedPageId(), "p1");
    }
}

// Each call below names a page or a component that does not exist, or a component on the wrong
// page.
TEST_F(SelectionControllerTest, UnknownIdsChangeNothing)
{
    selection.selectComponent("p1", "A");
    QSignalSpy changed(&selection, &SelectionController::selectionChanged);
    selection.selectPage("missing");
    selection.selectComponent("p1", "D"); // D is on p2
    selection.selectComponent("missing", "A");
    selection.toggleSelectComponent("p2", "A");
    // None of the ignored calls emitted selectionChanged.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(selection.selectedComponentIds(), QStringList{"A"});
    EXPECT_EQ(selection.selectedComponent()->id, "A");
}

TEST_F(SelectionControllerTest, SelectPageClearsThePrimaryAndKeepsTheSet)
{
    selection.toggleSelectComponent("p1", "A");
    selection.toggleSelectComponent("p1", "B");
    selection.selectPage("p1");
    EXPECT_EQ(selection.selectedComponentId(), std::nullopt);
    EXPECT_EQ(selection.selectedComponent(), nullptr);
    // B has zIndex 1 and A has 3, so B comes first even though A was selected first.
    EXPECT_EQ(multiSelectedIds(), (QStringList{"B", "A"})) << "by zIndex";

    // Another page and back: the earlier multi-selection is there again.
    selection.selectPage("p2");
    // Only the reader filters by page: the stored ids for p1 are kept, and they show again after
    // the return to p1.
    EXPECT_TRUE(multiSelectedIds().isEmpty()) << "ids of other pages are ignored";
    selection.toggleSelectComponent("p2", "D");
    EXPECT_EQ(multiSelectedIds(), QStringList{"D"});
    selection.selectPage("p1");
    EXPECT_EQ(multiSelectedIds(), (QStringList{"B", "A"}));

    // A plain select replaces the whole set with the one component.
    selection.selectComponent("p1", "C");
    EXPECT_EQ(selection.selectedComponentIds(), QStringList{"C"});
    // Clearing the component keeps the page; clearing everything drops the page as well.
    selection.clearComponent();
    EXPECT_EQ(selection.selectedPageId(), "p1");
    EXPECT_TRUE(selection.selectedComponentIds().isEmpty());
    selection.clearAll();
    EXPECT_EQ(selection.selectedPageId(), std::nullopt);
    EXPECT_EQ(selection.selectedPage(), nullptr);
}

TEST_F(SelectionControllerTest, ReconcileFollowsAReplacedProgram)
{
    selection.toggleSelectComponent("p1", "A");
    selection.toggleSelectComponent("p1", "C");

    // The primary is gone, the page is not.
    auto withoutC = std::make_shared<ProjectModel>(*projects.project());
    withoutC->pages[0] = makePage("p1", {textComponent("A", "p1", 3), textComponent("B", "p1", 1)});
    projects.setProject(withoutC);
    // The reader already hides C, while the stored ids still hold it until reconcile.
    EXPECT_EQ(multiSelectedIds(), QStringList{"A"}) << "readers follow the program at once";
    selection.reconcile();
    EXPECT_EQ(selection.selectedPageId(), "p1");
    EXPECT_EQ(selection.selectedComponentId(), std::nullopt);
    // A lost primary makes reconcile clear the whole set, including A, which still exists.
    EXPECT_TRUE(selection.selectedComponentIds().isEmpty());

    selection.selectComponent("p1", "A");
    auto withoutA = std::make_shared<ProjectModel>(*projects.project());
    withoutA->pages[0] = makePage("p1", {textComponent("B", "p1")});
    projects.setProject(withoutA);
    selection.selectPage("p1");
    // With no primary, reconcile keeps the set even though A no longer exists in the project.
    selection.reconcile(); // no primary: nothing to drop
    EXPECT_EQ(selection.selectedComponentIds(), QStringList{"A"});

    // The page is gone.
    projects.setProject(makeProgram("show", {"p2"}));
    selection.reconcile();
    EXPECT_EQ(selection.selectedPageId(), std::nullopt);
    EXPECT_TRUE(selection.selectedComponentIds().isEmpty());
}

} // namespace
