#pragma once

#include "controllers/editor_controller.h"
#include "controllers/project_controller.h"
#include "controllers/selection_controller.h"
#include "core/errors/app_exceptions.h"
#include "core/repositories/asset_repository.h"
#include "core/repositories/project_repository.h"
#include "core/services/storage_service.h"
#include "support/fake_clock.h"
#include "support/program_builders.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFuture>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace orv::test {

// Stands in the repository's write path: the repository reads its clock on the writing
// thread just before it writes, so a clock that waits holds the write there, and one that
// throws makes it fail. Counts the writes that reached it.
class WriteGate
{
public:
    Timestamp stamp()
    {
        std::unique_lock lock(m_mutex);
        ++m_arrived;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_holding; });
        if (m_failing)
            throw RepositoryException(QStringLiteral("磁盘已满"));
        return Timestamp::fromMicroseconds(++m_stamps * 1000000LL);
    }

    void hold() { set(m_holding, true); }
    void release() { set(m_holding, false); }
    void fail(bool failing) { set(m_failing, failing); }
    int arrived()
    {
        std::lock_guard lock(m_mutex);
        return m_arrived;
    }
    // Waits (bounded) until `count` writes have reached the gate.
    bool waitForArrivals(int count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_arrived >= count; });
    }

private:
    void set(bool &flag, bool value)
    {
        std::lock_guard lock(m_mutex);
        flag = value;
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    bool m_failing = false;
    int m_arrived = 0;
    qint64 m_stamps = 1000;
};

// Runs the event loop until the future is done (the write itself runs on a worker).
inline bool finishes(const QFuture<bool> &future)
{
    QDeadlineTimer deadline(10000);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return future.isFinished();
}

// An editor over a program in a temporary storage root, on a fake clock.
class EditorFixture : public ::testing::Test
{
protected:
    EditorFixture()
    {
        m_storage.initialize();
        m_repository.setActiveFile(programFile("show"));
    }
    ~EditorFixture() override
    {
        gate.release();
        QThreadPool::globalInstance()->waitForDone();
    }

    // Sets the program and opens the editor on it.
    void open(ProjectPtr program)
    {
        projects.setProject(std::move(program));
        editor.initializeSelection();
    }
    QString programFile(const QString &id) const { return *m_storage.root() + "/programs/" + id + ".json"; }
    // Writes a file of these bytes into the temporary folder; its path.
    QString file(const QString &name, const QByteArray &bytes) const
    {
        const QString path = m_dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    // The page's name as stored in the program file.
    QString storedName(const QString &id, const QString &pageId) const
    {
        const ProjectPtr stored = m_repository.loadFile(programFile(id));
        for (const PagePtr &page : stored->pages) {
            if (page->id == pageId)
                return page->name;
        }
        return {};
    }
    // One edit: the page renamed, then marked changed.
    void rename(const QString &pageId, const QString &name)
    {
        ASSERT_TRUE(projects.renamePage(pageId, name));
        editor.markChanged();
    }
    QString pageName(const QString &pageId) const { return projects.findPage(pageId)->name; }

    QTemporaryDir m_dir;
    StorageService m_storage{[this] { return m_dir.path(); }};
    WriteGate gate;
    ProjectRepository m_repository{m_storage, {}, [this] { return gate.stamp(); }};
    AssetRepository assets{m_storage};
    qint64 m_editStamp = 0;
    ProjectController projects{nullptr, {}, [this] { return Timestamp::fromMicroseconds(++m_editStamp); }};
    FakeClock clock;
    SelectionController selection{projects};
    EditorController editor{projects, selection, m_repository, assets, clock};
};

} // namespace orv::test
