/*
 * Tests MaterialReferenceUpdater, which rewrites material-library paths after a rename in three
 * places: the current project, the snapshots in the editor's undo history, and the program file
 * saved through the repository. Each test opens a one-page program whose component is an image
 * using a path. It calls rewrite with an old-to-new mapping and inspects the project JSON, the
 * stored file and the updater's last save future. The last test checks the order of saves when the
 * repository's write queue is busy and the rewrite runs on a worker thread.
 */
#include "controllers/material_reference_updater.h"
#include "core/material_library/material_references.h"
#include "editor_fixture.h"
#include "support/test_helpers.h"

#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <thread>

namespace orv::test {
namespace {

// The two paths differ only in the folder, so a rewrite shows as a plain text change in the dumped
// JSON and the stored file.
const QString kOld = QStringLiteral("material_library/image/默认/a.png");
const QString kNew = QStringLiteral("material_library/image/活动/a.png");

// Builds an image component from JSON with the given id, page and source path.
ComponentPtr imageComponent(const QString &id, const QString &pageId, const QString &source)
{
    return ComponentFactory::fromJson(Json{{"type", "image"},
                                           {"id", id.toStdString()},
                                           {"pageId", pageId.toStdString()},
                                           {"source", source.toStdString()}});
}

class MaterialReferenceUpdaterTest : public EditorFixture
{
protected:
    // Copies the generated home page and replaces its components with a single image using path.
    ProjectPtr programUsing(const QString &path)
    {
        auto program = makeProgram(QStringLiteral("show"), {QStringLiteral("home")});
        auto page = std::make_shared<PageModel>(*program->pages.front());
        page->components = {imageComponent(QStringLiteral("pic"), QStringLiteral("home"), path)};
        program->pages = {page};
        return program;
    }
    // Reads the program file as saved, for comparison with the in-memory project.
    QString storedText() { return QString::fromUtf8(readBytes(programFile(QStringLiteral("show")))); }
    QString currentSource() { return QString::fromStdString(projects.project()->toJson().dump()); }

    // The updater gets the editor through a getter, which lets it reach the undo history.
    MaterialReferenceUpdater updater{m_storage, m_repository, projects, [this] { return &editor; }};
};

TEST_F(MaterialReferenceUpdaterTest, TheCurrentProgramAndTheEditorsHistoryFollowARename)
{
    open(programUsing(kOld));
    m_repository.saveTo(programFile(QStringLiteral("show")), *projects.project());
    rename(QStringLiteral("home"), QStringLiteral("首页 2")); // one undo step holding the old path
    ProjectPtr before = projects.project();

    // The rewrite installs a new project object, and the page rename made after the last save
    // survives it.
    updater.rewrite({{kOld, kNew}});
    EXPECT_NE(projects.project(), before);
    EXPECT_TRUE(currentSource().contains(kNew));
    EXPECT_FALSE(currentSource().contains(kOld));
    EXPECT_EQ(pageName(QStringLiteral("home")), QStringLiteral("首页 2")); // unsaved edits stay
    // The save runs asynchronously; waiting on lastSave makes the file check deterministic.
    updater.lastSave().waitForFinished();
    EXPECT_TRUE(storedText().contains(kNew));

    // The undo step recorded before the rewrite now holds the new path too, so undoing the rename
    // does not bring the old path back.
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(pageName(QStringLiteral("home")), QStringLiteral("home"));
    EXPECT_TRUE(currentSource().contains(kNew));
    EXPECT_FALSE(currentSource().contains(kOld));
}

TEST_F(MaterialReferenceUpdaterTest, AProgramWithoutThePathIsLeftAlone)
{
    open(programUsing(QStringLiteral("material_library/image/默认/other.png")));
    const ProjectPtr before = projects.project();
    updater.rewrite({{kOld, kNew}});
    EXPECT_EQ(projects.project(), before);
    // No change means no save: the last save future is either invalid or never started.
    EXPECT_FALSE(updater.lastSave().isValid() && updater.lastSave().isStarted());
}

TEST_F(MaterialReferenceUpdaterTest, AnOldSaveQueuedDuringTheRewriteNeverLandsLast)
{
    open(programUsing(kOld));
    const QString file = programFile(QStringLiteral("show"));
    m_repository.saveTo(file, *projects.project());
    const ProjectPtr oldProgram = projects.project();

    // Something holds the write queue; the rewrite (from a worker) waits behind it.
    std::atomic<bool> release = false, holding = false;
    QFuture<void> blocker = QtConcurrent::run([&] {
        m_repository.runInTurn([&] {
            holding = true;
            while (!release)
                std::this_thread::yield();
        });
    });
    while (!holding)
        std::this_thread::yield();
    QFuture<void> rewrite = QtConcurrent::run([&] { updater.rewrite({{kOld, kNew}}); });
    // Two queued writes are awaited, the blocker and the rewrite's save, so the rewrite is already
    // in the queue before the stale save is added behind it.
    while (m_repository.queuedWrites() < 2)
        std::this_thread::yield();
    // The old program's save is queued while the rewrite waits for its turn.
    QFuture<ProjectPtr> oldSave = m_repository.saveToLater(file, *oldProgram);
    release = true;
    blocker.waitForFinished();
    rewrite.waitForFinished();
    oldSave.waitForFinished();
    EXPECT_TRUE(storedText().contains(kOld)); // the old save landed after the rewrite...

    // ...and the current program, rewritten on the UI thread, is saved behind it.
    QDeadlineTimer deadline(10000);
    // Runs the event loop until the rewritten program reaches the current project, with a 10 s
    // limit so a failure cannot hang the test.
    while (!currentSource().contains(kNew) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // This later save writes the new path over the stale one that landed last in the queue.
    updater.lastSave().waitForFinished();
    EXPECT_TRUE(storedText().contains(kNew));
    EXPECT_FALSE(storedText().contains(kOld));
}

} // namespace
} // namespace orv::test
