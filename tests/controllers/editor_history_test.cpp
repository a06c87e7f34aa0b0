/*
 * Covers the editor's undo history on a fake clock: how close changes join into one step, the
 * hundred-step cap, explicit batches, what undo and redo publish and signal, and how the selection
 * follows an undo. Each rename in the fixture marks the program changed, and that mark is what
 * feeds the history.
 */
#include "editor_fixture.h"

#include <QSignalSpy>

using namespace orv;
using orv::test::makeProgram;
using orv::test::textComponent;

namespace {

class EditorHistoryTest : public test::EditorFixture
{
protected:
    EditorHistoryTest() { open(makeProgram("show", {"home", "p2", "p3"})); }
};

TEST_F(EditorHistoryTest, ChangesCloserThanTheMergeWindowJoinOneStep)
{
    // Each case lists change times in milliseconds after a fixed start, the number of undo steps
    // expected, and the page's name after one undo.
    struct Case
    {
        std::vector<qint64> changesAtMs;
        int steps;
        QString afterFirstUndo; // the page's name
        bool wallClockBack = false;
    };
    // {0, 799} joins and {0, 800} does not, so the window is 800 ms. In {0, 300, 1000} the last
    // change comes only 700 ms after the second yet starts a second step, because it is 1000 ms
    // after the first. One undo then returns to v1, so the second change is undone together with
    // the third.
    const Case cases[] = {
        {{0, 300}, 1, "home"},
        {{0, 300, 1000}, 2, "v1"},
        {{0, 799}, 1, "home"},
        {{0, 800}, 2, "v1"},
        // Durations are monotonic: a wall clock set back changes nothing.
        {{0, 1000}, 2, "v1", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.changesAtMs));
        open(makeProgram("show", {"home"}));
        // Clearing the history and then advancing 5000 ms keeps an earlier case's changes from
        // merging with this case's first one.
        editor.clearHistory();
        clock.advance(5000);
        const qint64 start = clock.elapsedMs();
        for (std::size_t i = 0; i < c.changesAtMs.size(); ++i) {
            // Advances to the start plus this change's offset, wherever the previous step left the
            // clock.
            clock.advance(start + c.changesAtMs[i] - clock.elapsedMs());
            if (c.wallClockBack)
                clock.setNow(clock.now().addSecs(-3600));
            rename("home", QStringLiteral("v%1").arg(i + 1));
        }
        EXPECT_EQ(editor.history().undoCount(), c.steps);
        ASSERT_TRUE(editor.undo());
        EXPECT_EQ(pageName("home"), c.afterFirstUndo);
    }
}

TEST_F(EditorHistoryTest, KeepsTheLatestHundredSteps)
{
    // 101 renames 1000 ms apart make 101 steps, one more than the history keeps.
    for (int i = 1; i <= 101; ++i) {
        clock.advance(1000);
        rename("home", QStringLiteral("v%1").arg(i));
    }
    EXPECT_EQ(editor.history().undoCount(), 100);
    // Undoes until nothing is left.
    while (editor.undo())
        ;
    // The step back to the program as opened was the oldest and is gone.
    EXPECT_EQ(pageName("home"), "v1");
    EXPECT_EQ(editor.history().redoCount(), 100);
}

TEST_F(EditorHistoryTest, ABatchMakesAtMostOneStep)
{
    clock.advance(1000);
    editor.beginHistoryBatch();
    // An empty batch leaves nothing to undo.
    editor.endHistoryBatch();
    EXPECT_FALSE(editor.canUndo()) << "a batch without edits";

    editor.beginHistoryBatch();
    for (int i = 0; i < 5; ++i)
        rename("p2", QStringLiteral("drag %1").arg(i));
    EXPECT_FALSE(editor.canUndo()) << "nothing commits while the batch is open";
    editor.endHistoryBatch();
    EXPECT_EQ(editor.history().undoCount(), 1);

    // Right after, without waiting out the window: a batch commits at once.
    editor.beginHistoryBatch();
    // The previous batch ended moments ago, well inside the 800 ms window, yet this batch is still
    // a step of its own.
    rename("p2", "drag again");
    editor.endHistoryBatch();
    EXPECT_EQ(editor.history().undoCount(), 2);
    ASSERT_TRUE(editor.undo());
    // One undo reverts only the second batch, leaving the last name the first batch set.
    EXPECT_EQ(pageName("p2"), "drag 4");
}

TEST_F(EditorHistoryTest, UndoAndRedoRestoreProgramsAndTellTheirState)
{
    QSignalSpy canUndo(&editor, &EditorController::canUndoChanged);
    QSignalSpy canRedo(&editor, &EditorController::canRedoChanged);
    const ProjectPtr opened = projects.project();
    EXPECT_FALSE(editor.undo());
    EXPECT_FALSE(editor.redo());

    rename("p2", "edited");
    const ProjectPtr edited = projects.project();
    ASSERT_TRUE(editor.undo());
    // Undo and redo publish the very program pointers seen before, not rebuilt copies.
    EXPECT_EQ(projects.project(), opened);
    ASSERT_TRUE(editor.redo());
    EXPECT_EQ(projects.project(), edited);
    EXPECT_EQ(canUndo.count(), 3); // true, false, true
    EXPECT_EQ(canRedo.count(), 2); // true, false
    // An undone or redone state is autosaved like an edit.
    EXPECT_TRUE(editor.dirty());
    EXPECT_EQ(editor.saveStatus(), EditorSaveStatus::scheduled);
    // The rename, the undo and the redo each raised the revision by one.
    EXPECT_EQ(editor.revision(), 3);
}

TEST_F(EditorHistoryTest, AnEditRightAfterUndoKeepsTheRedoStep)
{
    rename("p2", "a");
    clock.advance(1000);
    rename("p2", "b");
    clock.advance(1000);
    // The renames to a and b are 1000 ms apart, so undo returns to a and leaves b redoable.
    ASSERT_TRUE(editor.undo()); // back to "a"
    clock.advance(300);
    // An edit 300 ms after the undo does not clear the redo step.
    rename("p3", "edited after undo");
    // Redo publishes the program with b, in which p3 still has its old name, replacing the edit;
    // the undo after it brings the edit back.
    ASSERT_TRUE(editor.redo());
    EXPECT_EQ(pageName("p2"), "b");
    EXPECT_EQ(pageName("p3"), "p3");
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(pageName("p3"), "edited after undo");
}

TEST_F(EditorHistoryTest, UndoRevealsTheFirstChangedPageAndDropsGoneSelections)
{
    EXPECT_EQ(selection.selectedPageId(), "home");
    rename("p3", "renamed");
    ASSERT_TRUE(editor.undo());
    // Undoing the rename of p3 selects p3, the page the undo changed.
    EXPECT_EQ(selection.selectedPageId(), "p3");

    // The selected component is removed by the undo: its page stays selected.
    clock.advance(1000);
    ASSERT_TRUE(projects.addComponent("p2", textComponent("c1", "p2")));
    editor.markChanged();
    selection.selectComponent("p2", "c1");
    clock.advance(1000);
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(selection.selectedPageId(), "p2");
    EXPECT_EQ(selection.selectedComponentId(), std::nullopt);
    EXPECT_EQ(selection.selectedComponent(), nullptr);

    // The selected page is removed by the undo: the first page is shown.
    clock.advance(1000);
    const QString added = projects.addPage();
    editor.markChanged();
    selection.selectPage(added);
    clock.advance(1000);
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(selection.selectedPageId(), "home");
}

TEST_F(EditorHistoryTest, ClearHistoryTakesTheCurrentProgramAsBase)
{
    rename("p2", "a");
    clock.advance(1000);
    rename("p2", "b");
    ASSERT_TRUE(editor.undo());
    editor.clearHistory();
    EXPECT_FALSE(editor.canUndo());
    EXPECT_FALSE(editor.canRedo());
    // After clearing, the current program is the base the next step starts from.
    EXPECT_EQ(editor.history().pendingBase(), projects.project());
    EXPECT_TRUE(editor.dirty()) << "the save state is not the history's";
}

} // namespace
