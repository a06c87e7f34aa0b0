#pragma once

#include "models/timestamp.h"

#include <QFuture>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace orv {

class ProjectModel;
class StorageService;
using ProjectPtr = std::shared_ptr<const ProjectModel>;

struct ProjectLoadResult
{
    ProjectPtr project; // read, restored from the backup, or created
};

// The one way a program reaches a file and comes back. Programs are validated before
// every write and after every read; every write goes through one queue in call order
// (from any thread), the file first and then its backup, and a failed write does not
// hold up the next.
class ProjectRepository
{
public:
    using UuidGenerator = std::function<QString()>;
    using Clock = std::function<Timestamp()>;

    // Defaults: random version-4 UUIDs and the system clock.
    explicit ProjectRepository(StorageService &storage, UuidGenerator uuid = {}, Clock clock = {});

    // Validates, stamps updatedAt with the current time and writes the file, then its
    // backup; returns the stamped program. Throws RepositoryException for a broken rule
    // (nothing written), JsonDataException, or FileOperationException from the writes.
    ProjectPtr saveTo(const QString &file, const ProjectModel &project);
    // saveTo of the active file, taken when the call is made; project.json while none is set.
    ProjectPtr save(const ProjectModel &project);
    // saveTo with the program validated, stamped and its place in the queue taken now, on the
    // calling thread; the write runs on a worker in that turn. A save queued earlier can never
    // land after it.
    QFuture<ProjectPtr> saveToLater(const QString &file, const ProjectModel &project);

    // Runs the job on the calling thread in its turn of the write queue: after every write
    // queued before it and before every one queued after it. Its failure passes out and the
    // queue goes on.
    void runInTurn(const std::function<void()> &job);
    // Writes and jobs queued or running now.
    std::uint64_t queuedWrites() const;

    std::optional<QString> activeFile() const;
    void setActiveFile(std::optional<QString> file);

    // The validated program in the file. RepositoryException "节目文件不存在",
    // "节目文件损坏" or a rule's message; FileOperationException when it cannot be read.
    ProjectPtr loadFile(const QString &file) const;
    // Reads the file; a damaged one is set aside as <name>.corrupted.<stamp>.json and
    // replaced by its valid backup's program or by a new one, then saved.
    ProjectLoadResult loadOrCreate(const QString &file);

    // One empty page "首页", 1920 x 1080 and 1080 x 1920, created and updated now.
    ProjectPtr createDefaultProject(const QString &name = QStringLiteral("新建项目")) const;

    // <folder>/<name without its last extension>.backup.json
    static QString backupFileFor(const QString &file);
    // The failure texts of the three structure rules, in the order they are checked.
    struct RuleMessages
    {
        QString program = QStringLiteral("项目 ID 不能为空且至少需要一个页面");
        QString pages = QStringLiteral("页面 ID 必须唯一且首页必须存在");
        QString components = QStringLiteral("组件 ID 必须唯一且必须归属当前页面");
    };
    // Throws RepositoryException with the first structure rule the program breaks.
    static void validate(const ProjectModel &project);
    static void validate(const ProjectModel &project, const RuleMessages &messages);

private:
    ProjectPtr decodeValid(const QString &text) const;
    ProjectPtr loadValidBackup(const QString &backup) const;
    void isolateCorruptedProject(const QString &file) const;
    QByteArray encodeStamped(const ProjectModel &project, ProjectPtr &stamped) const;
    void writeInTurn(const QString &file, const QByteArray &text);
    static void writeWithBackup(const QString &file, const QByteArray &text);
    std::uint64_t takeTicket();
    void waitForTurn(std::uint64_t ticket);

    StorageService &m_storage;
    UuidGenerator m_uuid;
    Clock m_clock;

    mutable std::mutex m_activeMutex;
    std::optional<QString> m_activeFile;

    // The write queue: each write takes a ticket and runs when its number is served.
    mutable std::mutex m_queueMutex;
    std::condition_variable m_queueTurn;
    std::uint64_t m_nextTicket = 0;
    std::uint64_t m_servedTicket = 0;
};

} // namespace orv
