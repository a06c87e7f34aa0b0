/*
 * Drives the editor's autosave through a fake clock and the fixture's write gate: each edit marks
 * the program changed, the two-second wait restarts with every change, and the write runs on a
 * worker thread that the gate can park, fail or count. The saveStatusChanged spy records every
 * status the editor reports, so a test can check the whole sequence. The tests cover joining a
 * running write, an edit made while a write is held, a failed write, the missing-asset list after
 * a save, closing, and an editor with no program.
 */
#include "editor_fixture.h"
#include "core/debug_print.h"
#include "support/print_capture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

using namespace orv;
using orv::test::finishes;
using orv::test::makeProgram;

namespace {

class EditorAutosaveTest : public test::EditorFixture
{
protected:
    EditorAutosaveTest() { open(makeProgram("show", {"home", "p2"})); }

    // Reads the first argument of each recorded saveStatusChanged emission in emission order, so a
    // test compares the full sequence and not just the last value.
    QList<EditorSaveStatus> statuses() const
    {
        QList<EditorSaveStatus> seen;
        for (const QList<QVariant> &call : m_statuses)
            seen << call.first().value<EditorSaveStatus>();
        return seen;
    }

    QSignalSpy m_statuses{&editor, &EditorController::saveStatusChanged};
};

TEST_F(EditorAutosaveTest, WritesTwoSecondsAfterTheLastChange)
{
    EXPECT_EQ(editor.saveStatus(), EditorSaveStatus::idle);
    // Holding the gate parks the worker inside the repository's stamp call, so the status can be
    // seen as saving while the write has not finished.
    gate.hold();
    rename("home", "a");
    clock.advance(1500);
    rename("home", "b"); // restarts the wait
    // 1500 + 1999 ms have passed since the first rename but only 1999 since the second; the wait
    // counts from the last change, so nothing has reached the gate yet.
    clock.advance(1999);
    EXPECT_EQ(editor.saveStatus(), EditorSaveStatus::scheduled);
    EXPECT_EQ(gate.arrived(), 0);

    clock.advance(1);
    EXPECT_EQ(editor.saveStatus(), EditorSaveStatus::saving);
    EXPECT_TRUE(editor.isSaving());
    // Confirms the worker is inside the write before the explicit save is requested.
    ASSERT_TRUE(gate.waitForArrivals(1));
    // An explicit save joins the run in progress.
    const QFuture<bool> run = editor.saveProject();
    gate.release();
    ASSERT_TRUE(finishes(run));
    EXPECT_TRUE(run.result());

    // Two renames, one write: both were folded into the single run.
    EXPECT_EQ(gate.arrived(), 1) << "one write per revision";
    EXPECT_EQ(statuses(), (QList<EditorSaveStatus>{EditorSaveStatus::scheduled,
                                                   EditorSaveStatus::saving, EditorSaveStatus::saved}));
    EXPECT_FALSE(editor.dirty());
    EXPECT_FALSE(editor.isSaving());
    EXPECT_EQ(storedName("show", "home"), "b");
    // The stamped program is the current one now.
    EXPECT_EQ(projects.project()->updatedAt, m_repository.loadFile(programFile("show"))->updatedAt);

    // Nothing pending: a save is done at once, without a write.
    const QFuture<bool> clean = editor.flushPendingSave();
    ASSERT_TRUE(finishes(clean));
    EXPECT_TRUE(clean.result());
    EXPECT_EQ(gate.arrived(), 1);
}

TEST_F(EditorAutosaveTest, AnEditDuringTheWriteIsWrittenByTheSameRun)
{
    gate.hold();
    rename("home", "first");
    // flushPendingSave starts the write at once instead of waiting out the two seconds.
    const QFuture<bool> run = editor.flushPendingSave();
    ASSERT_TRUE(gate.waitForArrivals(1));
    // Renamed while the first write is parked, so the program is dirty again and the same run must
    // write once more before its future resolves.
    rename("home", "second");
    EXPECT_EQ(editor.saveStatus(), EditorSaveStatus::scheduled);
    gate.release();
    ASSERT_TRUE(finishes(run));
    EXPECT_TRUE(run.result());

    EXPECT_EQ(gate.arrived(), 2);
    EXPECT_EQ(statuses(), (QList<EditorSaveStatus>{
                              EditorSaveStatus::scheduled, EditorSaveStatus::saving,
                              EditorSaveStatus::scheduled, // the edit during the write
                              EditorSaveStatus::saving, EditorSaveStatus::saved}));
    EXPECT_EQ(storedName("show", "home"), "second");
    EXPECT_EQ(pageName("home"), "second") << "the first write did not publish over the edit";
    EXPECT_FALSE(editor.dirty());

    // The autosave started by the second edit finds nothing left to write.
    clock.advance(2000);
    // Lets the autosave that fired run on the event loop; the arrival count stays at 2.
    QCoreApplication::processEvents();
    EXPECT_EQ(gate.arrived(), 2);
}

TEST_F(EditorAutosaveTest, AFailedWriteKeepsTheProgramDirty)
{
    test::PrintCapture printed;
    // Failing makes stamp throw a RepositoryException after counting the arrival, so the write
    // fails on the worker.
    gate.fail(true);
    rename("home", "lost?");
    const QFuture<bool> run = editor.flushPendingSave();
    ASSERT_TRUE(finishes(run));
    EXPECT_FALSE(run.result());
    EXPECT_EQ(editor.saveStatus(), EditorSaveStatus::error);
    EXPECT_TRUE(editor.dirty());
    EXPECT_FALSE(editor.isSaving());
    // The error text is the exception's type name, a colon and its message.
    EXPECT_EQ(editor.saveError(), "RepositoryException: 磁盘已满");
    EXPECT_TRUE(printed.lines.join('\n').contains("磁盘已满"));
    EXPECT_EQ(pageName("home"), "lost?");

    // Nothing retries by itself; the next change schedules a new attempt.
    clock.advance(5000);
    // The failed attempt counted once, and five seconds later no retry has reached the gate.
    EXPECT_EQ(gate.arrived(), 1);
    gate.fail(false);
    rename("p2", "next");
    EXPECT_EQ(editor.saveStatus(), EditorSaveStatus::scheduled);
    // flushNow saves synchronously and returns the outcome; the whole program is written, so the
    // earlier rename of home reaches the file too, and the old error is cleared.
    EXPECT_TRUE(editor.flushNow());
    EXPECT_EQ(storedName("show", "home"), "lost?");
    EXPECT_EQ(editor.saveError(), "");
}

TEST_F(EditorAutosaveTest, MissingMediaAreListedAfterACleanSave)
{
    auto program = makeProgram("show", {"home"});
    // The builder's page is copied and the copy put back into the program, rather than edited in
    // place.
    auto page = std::make_shared<PageModel>(*program->pages[0]);
    page->background.type = PageBackgroundType::image;
    page->background.source = QStringLiteral("assets/images/zz.png");
    const auto image = [](const char *id, const char *source) {
        return ComponentFactory::fromJson(Json{{"type", "image"}, {"id", id}, {"pageId", "home"},
                                               {"source", source}, {"sourceType", "local"}});
    };
    page->components = {image("a", "assets/images/aa.png"), image("b", "assets/images/ok.png")};
    program->pages[0] = page;
    open(program);
    // Only ok.png is created under the storage root; aa.png and the background's zz.png stay
    // absent.
    ASSERT_TRUE(QDir().mkpath(*m_storage.root() + "/assets/images"));
    QFile present(*m_storage.root() + "/assets/images/ok.png");
    ASSERT_TRUE(present.open(QIODevice::WriteOnly));
    present.close();

    rename("home", "x");
    QSignalSpy missing(&editor, &EditorController::missingAssetsChanged);
    EXPECT_TRUE(editor.flushNow());
    // Both a component's source and the page background's source are checked, and the present file
    // is left out.
    EXPECT_EQ(editor.missingAssets(), (QStringList{"assets/images/aa.png", "assets/images/zz.png"}));
    EXPECT_EQ(missing.count(), 1);
}

TEST_F(EditorAutosaveTest, ClosingWritesWhatIsUnsaved)
{
    rename("home", "closing");
    // onClose writes at once: the stored name is checked right after, without running the event
    // loop.
    editor.onClose();
    EXPECT_EQ(storedName("show", "home"), "closing");
    EXPECT_FALSE(editor.dirty());
    clock.advance(5000);
    EXPECT_EQ(gate.arrived(), 1) << "the autosave was cancelled";

    // Without a program nothing is written.
    ProjectController none;
    SelectionController noSelection{none};
    // An editor over a controller with no program: its flush future is already finished with
    // false, and undo has nothing to restore.
    EditorController idle{none, noSelection, m_repository, assets, clock};
    const QFuture<bool> run = idle.flushPendingSave();
    ASSERT_TRUE(run.isFinished());
    EXPECT_FALSE(run.result());
    EXPECT_FALSE(idle.undo());
}

} // namespace
