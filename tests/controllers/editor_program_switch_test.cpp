/*
 * Runs the editor alongside the program library, so that loading, creating, importing and deleting
 * programs meet an unsaved edit. The library holds programs a and b, with a open and the selection
 * and editor registered as the library's hooks; the destructor unregisters them before the
 * fixture's members are destroyed. The tests check that a pending edit is written before another
 * program is published, that a failed write stops the switch, and that a write ending after a
 * switch touches neither the new program nor its file.
 */
#include "controllers/program_library_controller.h"
#include "controllers/settings_controller.h"
#include "core/services/program_library_service.h"
#include "core/services/settings_service.h"
#include "support/test_helpers.h"
#include "editor_fixture.h"

#include <QDir>
#include <QFileInfo>

using namespace orv;
using orv::test::failureOf;
using orv::test::finishes;
using orv::test::makeProgram;

namespace {

// The editor open on program "a" of a library that also holds "b", with its hooks registered
// as the editor's route registers them.
class EditorProgramSwitchTest : public test::EditorFixture
{
protected:
    EditorProgramSwitchTest()
    {
        m_settingsService.initialize();
        // b is only stored through the service, while a is imported through the controller and
        // ends up open, as the tests rely on.
        m_library.saveNewProgram(*makeProgram("b", {"b-home", "b-2"}, "节目 B"));
        library.importProject(*makeProgram("a", {"a-home", "a-2"}, "节目 A"));
        library.setPageSelectionHook(&selection);
        library.setEditorSessionHook(&editor);
        editor.initializeSelection();
    }
    ~EditorProgramSwitchTest() override
    {
        library.setPageSelectionHook(nullptr);
        library.setEditorSessionHook(nullptr);
    }

    std::optional<QString> currentId() const { return m_settings.settings()->currentProgramId; }

    SettingsService m_settingsService{m_storage};
    SettingsController m_settings{m_settingsService};
    ProgramLibraryService m_library{m_storage, m_repository, m_settingsService};
    ProgramLibraryController library{m_library, m_repository, m_storage, projects, m_settings};
};

TEST_F(EditorProgramSwitchTest, EverySwitchWritesTheEditFirst)
{
    const std::vector<std::pair<const char *, std::function<void()>>> switches = {
        {"load", [&] { library.loadProgram("b"); }},
        {"create", [&] { library.createProgram("新节目"); }},
        {"import", [&] { library.importProject(*makeProgram("c", {"c-home"})); }},
    };
    for (const auto &[name, switchProgram] : switches) {
        SCOPED_TRACE(name);
        library.loadProgram("a");
        clock.advance(5000);
        rename("a-2", QString::fromLatin1(name));
        // 900 ms is under the two-second autosave wait, so only the switch itself can have written
        // the edit.
        clock.advance(900); // the autosave has not run
        QString storedWhenSwitched;
        // At the first publication of a program other than a, this reads a's file from disk,
        // recording what was stored at the moment of the switch.
        const auto published = QObject::connect(&projects, &ProjectController::projectChanged, [&](const ProjectPtr &p) {
            if (p->id != "a" && storedWhenSwitched.isEmpty())
                storedWhenSwitched = storedName("a", "a-2");
        });
        switchProgram();
        QObject::disconnect(published);

        EXPECT_EQ(storedWhenSwitched, name);
        EXPECT_NE(projects.project()->id, "a");
        EXPECT_FALSE(editor.dirty());
        EXPECT_EQ(editor.saveStatus(), EditorSaveStatus::saved);
        // The new program starts with no undo history and with its home page selected.
        EXPECT_FALSE(editor.canUndo());
        EXPECT_EQ(selection.selectedPageId(), projects.project()->homePageId);
    }
}

TEST_F(EditorProgramSwitchTest, AFailedWriteStopsTheSwitch)
{
    rename("a-2", "unsaved");
    gate.fail(true);
    const ProjectPtr before = projects.project();

    // failureOf returns the thrown exception's type and message; the write of a fails before
    // anything is switched.
    EXPECT_EQ(failureOf([&] { library.loadProgram("b"); }), "RepositoryException: 磁盘已满");
    EXPECT_EQ(projects.project(), before);
    EXPECT_EQ(currentId(), "a");
    EXPECT_EQ(m_repository.activeFile(), programFile("a"));
    EXPECT_TRUE(editor.dirty());
    EXPECT_EQ(editor.saveStatus(), EditorSaveStatus::error);
    EXPECT_EQ(editor.saveError(), "RepositoryException: 磁盘已满");
    // The unsaved edit did not reach b's file either.
    EXPECT_NE(storedName("b", "b-2"), "unsaved");
}

TEST_F(EditorProgramSwitchTest, DeletingTheEditedProgramLeavesNoFileBehind)
{
    rename("a-2", "edit");
    const int before = gate.arrived();
    ASSERT_TRUE(library.deleteProgram("a"));
    EXPECT_EQ(projects.project()->id, "b");
    const int written = gate.arrived() - before;
    EXPECT_EQ(written, 2) << "the edit of a, then b as it is activated";
    // Advancing past the autosave wait, then draining the worker pool and the event loop, gives
    // any pending autosave of a its chance to run.
    clock.advance(5000);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(gate.arrived() - before, written) << "no autosave of the deleted program";
    EXPECT_FALSE(QFileInfo::exists(programFile("a")));
}

TEST_F(EditorProgramSwitchTest, AWriteEndingAfterASwitchChangesNothing)
{
    gate.hold();
    rename("a-2", "slow");
    const QFuture<bool> run = editor.flushPendingSave();
    // Waits until the held flush of a is parked in the gate.
    ASSERT_TRUE(gate.waitForArrivals(4));

    // Published from outside the library, as the start-up load does.
    const QByteArray storedB = test::readBytes(programFile("b"));
    m_repository.setActiveFile(programFile("b"));
    const ProjectPtr b = m_library.loadFile("b");
    // Publishing b directly makes the editor drop a's dirty state and select b's home page.
    projects.setProject(b);
    EXPECT_FALSE(editor.dirty());
    EXPECT_EQ(editor.saveStatus(), EditorSaveStatus::saved);
    EXPECT_EQ(selection.selectedPageId(), "b-home");

    gate.release();
    ASSERT_TRUE(finishes(run));
    // The write of a, released after the switch, finishes without replacing b or its saved status,
    // and lands in a's file.
    EXPECT_EQ(projects.project(), b);
    EXPECT_EQ(editor.saveStatus(), EditorSaveStatus::saved);
    EXPECT_EQ(storedName("a", "a-2"), "slow");
    EXPECT_EQ(test::readBytes(programFile("b")), storedB);

    // An edit of the new program goes to its own file.
    rename("b-2", "b edited");
    EXPECT_TRUE(editor.flushNow());
    EXPECT_EQ(storedName("b", "b-2"), "b edited");
    EXPECT_EQ(storedName("a", "a-2"), "slow");
}

} // namespace
