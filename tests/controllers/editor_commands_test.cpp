/*
 * Exercises the editor's component, clipboard and page commands on a three-page show, checking
 * what each leaves in the program, the selection and the editor's revision. Revision deltas count
 * markChanged calls: a command that changes the program is expected to raise it by one, and a
 * refusal neither raises it nor publishes a new program. Cases that share a test reopen the show
 * first, so no command sees another's changes.
 */
#include "command_fixture.h"

#include <QSignalSpy>

#include <functional>

using namespace orv;
using orv::test::pageWith;
using orv::test::placed;

namespace {

class EditorCommandsTest : public test::CommandFixture
{
protected:
    // home: a (locked), b; p2: c; p3 empty.
    void openShow()
    {
        // a is locked at zIndex 2; b sits at zIndex 1 and has a separate portrait geometry; c on
        // p2 has zIndex 3; p3 has no components.
        openPages({pageWith("home", {placed("a", "home", 50, 100, 300, 100, 2, {{"locked", true}}),
                                     placed("b", "home", 300, 300, 200, 100, 1,
                                            {{"portraitGeometry",
                                              {{"x", 40}, {"y", 900}, {"width", 200}, {"height", 100}}}})}),
                   pageWith("p2", {placed("c", "p2", 10, 10, 100, 100, 3)}),
                   pageWith("p3", {})});
    }
    // Page names in program order, used to check where created and duplicated pages are inserted.
    QStringList pageNames() const
    {
        QStringList names;
        for (const PagePtr &page : projects.pages())
            names << page->name;
        return names;
    }
};

TEST_F(EditorCommandsTest, PasteStacksCopiesAboveTheTargetPageInTheirOrderAndSelectsThem)
{
    openShow();
    // Selected in the order a, b, so b is primary when the copy is taken.
    select("home", {"a", "b"});
    ASSERT_TRUE(commands.copySelectedComponents());
    selection.selectPage("p2");
    const qint64 before = editor.revision();

    // Pasting two components is one change, so the revision rises by exactly one.
    ASSERT_EQ(commands.pasteClipboard(), 2);
    EXPECT_EQ(editor.revision(), before + 1);
    const PagePtr page = projects.findPage("p2");
    ASSERT_EQ(page->components.size(), 3u);
    // Copied lowest zIndex first: b, then a; both above c (3).
    const ComponentPtr copyB = page->components[1], copyA = page->components[2];
    EXPECT_EQ(copyB->name, "b 副本");
    EXPECT_EQ(copyA->name, "a 副本");
    EXPECT_NE(copyB->id, "b");
    EXPECT_NE(copyA->id, copyB->id);
    EXPECT_EQ(copyB->pageId, "p2");
    // New zIndex values start one above the page's highest (c's 3): 4 for b's copy and 5 for a's.
    EXPECT_EQ(copyB->zIndex, 4);
    EXPECT_EQ(copyA->zIndex, 5);
    // Each copy is offset by 20 on both axes: b moves from (300, 300) to (320, 320), and a moves
    // from x 50 to 70.
    EXPECT_EQ(copyB->geometry.x, 320);
    EXPECT_EQ(copyB->geometry.y, 320);
    EXPECT_EQ(copyA->geometry.x, 70);
    // The locked flag is carried over to the copy.
    EXPECT_TRUE(copyA->locked);
    // Only the landscape geometry moves: the portrait one shows where the original was.
    EXPECT_EQ(copyB->portraitGeometry, find("home", "b")->portraitGeometry);
    // The selection is the pasted copies in pasting order, and the last one, a's copy, is primary.
    EXPECT_EQ(selection.selectedComponentIds(), (QStringList{copyB->id, copyA->id}));
    EXPECT_EQ(selection.selectedComponentId(), copyA->id);

    // The clipboard stays: a second paste lands on the first pair, above it.
    ASSERT_EQ(commands.pasteClipboard(), 2);
    const PagePtr again = projects.findPage("p2");
    ASSERT_EQ(again->components.size(), 5u);
    // The offset is again taken from the clipboard's originals, so the second pair lands exactly
    // where the first pair sits; its zIndex values 6 and 7 continue above 5.
    EXPECT_EQ(again->components[3]->geometry, copyB->geometry);
    EXPECT_EQ(again->components[4]->geometry, copyA->geometry);
    EXPECT_EQ(again->components[3]->zIndex, 6);
    EXPECT_EQ(again->components[4]->zIndex, 7);
}

TEST_F(EditorCommandsTest, ClipboardRefusalsKeepEverything)
{
    openShow();
    const qint64 before = editor.revision();
    selection.selectPage("home");
    // With nothing copied yet, pasting returns 0 copies.
    EXPECT_EQ(commands.pasteClipboard(), 0); // empty clipboard

    select("p2", {"c"});
    ASSERT_TRUE(commands.copySelectedComponents());
    // With no component selected, a second copy is refused and the earlier clipboard content is
    // kept.
    selection.clearComponent();
    EXPECT_FALSE(commands.copySelectedComponents());
    ASSERT_EQ(commands.clipboard().size(), 1u);
    // Clipboard entries are JSON objects that still carry the original id.
    EXPECT_EQ(commands.clipboard().front()["id"], "c");

    selection.clearAll();
    // With no page selected there is nowhere to paste.
    EXPECT_EQ(commands.pasteClipboard(), 0); // no page
    // Copying does not mark the program changed.
    EXPECT_EQ(editor.revision(), before);
}

TEST_F(EditorCommandsTest, EveryCommandMarksOnceWhenItChangedAndNeverWhenRefused)
{
    // Each case holds a label for the trace, a selection to set up, the command to run, its
    // expected return value, and whether it should raise the revision.
    struct Case
    {
        const char *name;
        std::function<void()> setup;
        std::function<bool()> command;
        bool result;
        bool marks;
    };
    // Returns a setup that selects the given components on the page; the page and ids are captured
    // by value, so each case keeps its own.
    auto sel = [this](QString page, QStringList ids) { return [=, this] { select(page, ids); }; };
    auto none = [] {};
    // The refusals are a taken id, an empty selection, a blank name, moving the first page forward
    // or the last one backward, and setting the home page as home again; each returns false and
    // must not mark. Locked components are still deleted, nudged and aligned. Copy succeeds yet
    // marks nothing.
    const Case cases[] = {
        {"add", none, [&] { return commands.addComponent(placed("n", "p3", 0, 0)); }, true, true},
        {"add a taken id", none, [&] { return commands.addComponent(placed("c", "p2", 0, 0)); }, false, false},
        {"duplicate", sel("home", {"a"}), [&] { return commands.duplicateSelectedComponent().has_value(); }, true, true},
        {"duplicate nothing", sel("home", {}), [&] { return commands.duplicateSelectedComponent().has_value(); }, false, false},
        {"delete locked", sel("home", {"a", "b"}), [&] { return commands.deleteSelectedComponents(); }, true, true},
        {"delete nothing", sel("home", {}), [&] { return commands.deleteSelectedComponent(); }, false, false},
        {"rename", sel("home", {"b"}), [&] { return commands.renameSelectedComponent(" 新名 "); }, true, true},
        {"rename blank", sel("home", {"b"}), [&] { return commands.renameSelectedComponent("  "); }, false, false},
        {"layer", sel("home", {"b"}), [&] { return commands.moveSelectedLayerTo(9); }, true, true},
        {"copy", sel("home", {"b"}), [&] { return commands.copySelectedComponents(); }, true, false},
        {"nudge locked", sel("home", {"a"}), [&] { return geometry.nudgeSelectedComponents(1, 0); }, true, true},
        {"nudge nothing", sel("home", {}), [&] { return geometry.nudgeSelectedComponents(1, 0); }, false, false},
        {"align locked", sel("home", {"a"}), [&] { return geometry.alignSelectedComponents(ComponentAlignAction::left); }, true, true},
        {"align nothing", sel("p3", {}), [&] { return geometry.alignSelectedComponents(ComponentAlignAction::left); }, false, false},
        {"create page", none, [&] { return !commands.createPage().isEmpty(); }, true, true},
        {"duplicate page", sel("p2", {}), [&] { return commands.duplicateSelectedPage().has_value(); }, true, true},
        {"delete page", sel("p2", {}), [&] { return commands.deleteSelectedPage(); }, true, true},
        {"rename page", sel("p2", {}), [&] { return commands.renameSelectedPage("二"); }, true, true},
        {"rename page blank", sel("p2", {}), [&] { return commands.renameSelectedPage(" "); }, false, false},
        {"first page forward", sel("home", {}), [&] { return commands.reorderSelectedPage(-1); }, false, false},
        {"last page backward", sel("p3", {}), [&] { return commands.reorderSelectedPage(1); }, false, false},
        {"reorder", sel("home", {}), [&] { return commands.reorderSelectedPage(2); }, true, true},
        {"home again", sel("home", {}), [&] { return commands.setSelectedPageAsHome(); }, false, false},
        {"new home", sel("p3", {}), [&] { return commands.setSelectedPageAsHome(); }, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The show is reopened before every case, so each starts from the same pages and an empty
        // history of changes.
        openShow();
        c.setup();
        const ProjectPtr program = projects.project();
        const qint64 before = editor.revision();
        EXPECT_EQ(c.command(), c.result);
        EXPECT_EQ(editor.revision() - before, c.marks ? 1 : 0);
        // Comparing pointers also catches a refusal that published an equal but new program.
        if (!c.marks)
            EXPECT_EQ(projects.project(), program); // nothing published
    }
}

TEST_F(EditorCommandsTest, ComponentCommandsSelectWhatTheyMadeAndClearWhatTheyRemoved)
{
    openShow();
    select("home", {"b"});
    // Duplicating b gives a copy named with b's name plus a suffix, at zIndex 3 above a's 2, and
    // the copy becomes the selected component.
    const std::optional<QString> copy = commands.duplicateSelectedComponent();
    ASSERT_TRUE(copy);
    EXPECT_EQ(selection.selectedComponentId(), *copy);
    EXPECT_EQ(find("home", *copy)->name, "b 副本");
    EXPECT_EQ(find("home", *copy)->zIndex, 3);

    select("home", {"a", *copy});
    // a is locked yet still removed, while b, which is not selected, stays; the page selection
    // remains and the component selection empties.
    ASSERT_TRUE(commands.deleteSelectedComponents());
    EXPECT_FALSE(find("home", "a"));
    EXPECT_TRUE(find("home", "b"));
    EXPECT_TRUE(selection.selectedComponentIds().isEmpty());
    EXPECT_EQ(selection.selectedPageId(), "home");

    // Adding to p2 while home is selected moves the page selection to p2 and selects the new
    // component.
    ASSERT_TRUE(commands.addComponent(placed("n", "p2", 0, 0)));
    EXPECT_EQ(selection.selectedPageId(), "p2");
    EXPECT_EQ(selection.selectedComponentId(), "n");
}

TEST_F(EditorCommandsTest, PageCommands)
{
    openShow();
    // With three pages present the default name ends in 4; a name that is given has its
    // surrounding spaces trimmed.
    const QString created = commands.createPage();
    EXPECT_EQ(projects.findPage(created)->name, "页面 4");
    EXPECT_EQ(selection.selectedPageId(), created);
    EXPECT_EQ(projects.findPage(commands.createPage("  封面 "))->name, "封面");

    selection.selectPage("p2");
    const std::optional<QString> copy = commands.duplicateSelectedPage();
    ASSERT_TRUE(copy);
    // The duplicate is inserted right after p2, whereas created pages were appended at the end.
    EXPECT_EQ(pageNames(), (QStringList{"home", "p2", "p2 副本", "p3", "页面 4", "封面"}));
    EXPECT_EQ(selection.selectedPageId(), *copy);

    // Deleting the home page makes the first remaining page home and selects it.
    selection.selectPage("home");
    ASSERT_TRUE(commands.deleteSelectedPage());
    EXPECT_EQ(projects.project()->homePageId, "p2");
    EXPECT_EQ(selection.selectedPageId(), "p2");
    // Another page: the home page is selected afterwards.
    selection.selectPage("p3");
    ASSERT_TRUE(commands.deleteSelectedPage());
    EXPECT_EQ(selection.selectedPageId(), "p2");

    // In a program of one page, deleting that page is refused and the page remains.
    openPages({pageWith("only", {})});
    EXPECT_FALSE(commands.deleteSelectedPage());
    EXPECT_EQ(projects.pages().size(), 1u);
}

} // namespace
