/*
 * Reads, validates and writes program files, keeping a backup beside each. A save validates the
 * program, stamps a copy with the clock, encodes it and then waits for a numbered ticket, so
 * writes from any thread run one at a time in the order tickets were taken. QueueTurn advances the
 * served counter when a write ends, also by exception, so a failed write does not stall the queue.
 * Loading decodes and validates; loadOrCreate renames a damaged file aside, falls back to a valid
 * backup or a new default program, and saves the result back.
 */
#include "core/repositories/project_repository.h"

#include "core/errors/app_exceptions.h"
#include "core/services/file_service.h"
#include "core/services/json_service.h"
#include "core/services/storage_service.h"
#include "core/utils/corrupted_file_name.h"
#include "models/project_model.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <stdexcept>

namespace orv {

namespace {

// The file's folder and its name without the last extension: programs/<id>.json
// gives programs/<id>.
QString stem(const QString &file)
{
    // completeBaseName drops only the last suffix: programs/a.b.json gives programs/a.b, whose
    // backup is then programs/a.b.backup.json.
    const QFileInfo info(file);
    return info.path() + QLatin1Char('/') + info.completeBaseName();
}

// Releases the next ticket of the write queue when a write ends, however it ends.
class QueueTurn
{
public:
    QueueTurn(std::mutex &mutex, std::condition_variable &turn, std::uint64_t &served)
        : m_mutex(mutex), m_turn(turn), m_served(served) {}
    // Runs on every exit from a write, normal or thrown: the counter rises under the mutex, then
    // every waiter wakes so the holder of the next number can proceed.
    ~QueueTurn()
    {
        {
            std::lock_guard lock(m_mutex);
            ++m_served;
        }
        m_turn.notify_all();
    }
    QueueTurn(const QueueTurn &) = delete;
    QueueTurn &operator=(const QueueTurn &) = delete;

private:
    std::mutex &m_mutex;
    std::condition_variable &m_turn;
    std::uint64_t &m_served;
};

} // namespace

ProjectRepository::ProjectRepository(StorageService &storage, UuidGenerator uuid, Clock clock)
    : m_storage(storage), m_uuid(std::move(uuid)), m_clock(std::move(clock))
{
    // An empty generator or clock is replaced here, so m_uuid and m_clock are always callable
    // afterwards.
    if (!m_uuid)
        m_uuid = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); };
    if (!m_clock)
        m_clock = &Timestamp::nowUtc;
}

std::optional<QString> ProjectRepository::activeFile() const
{
    std::lock_guard lock(m_activeMutex);
    return m_activeFile;
}

void ProjectRepository::setActiveFile(std::optional<QString> file)
{
    std::lock_guard lock(m_activeMutex);
    m_activeFile = std::move(file);
}

QString ProjectRepository::backupFileFor(const QString &file)
{
    return stem(file) + QStringLiteral(".backup.json");
}

void ProjectRepository::validate(const ProjectModel &project)
{
    validate(project, RuleMessages{});
}

void ProjectRepository::validate(const ProjectModel &project, const RuleMessages &messages)
{
    // Rules are checked in the order of RuleMessages; the first broken one throws and the later
    // ones are not looked at.
    if (project.id.isEmpty() || project.pages.empty())
        throw RepositoryException(messages.program);
    QSet<QString> pageIds;
    for (const PagePtr &page : project.pages) {
        if (pageIds.contains(page->id))
            throw RepositoryException(messages.pages);
        pageIds.insert(page->id);
    }
    // A homePageId that names no page breaks the same rule, with the same message, as a duplicate
    // page id.
    if (!pageIds.contains(project.homePageId))
        throw RepositoryException(messages.pages);
    for (const PagePtr &page : project.pages) {
        QSet<QString> componentIds;
        for (const ComponentPtr &component : page->components) {
            // Component ids must be unique only within a page; the same id on two different pages
            // passes.
            if (component->pageId != page->id || componentIds.contains(component->id))
                throw RepositoryException(messages.components);
            componentIds.insert(component->id);
        }
    }
}

QByteArray ProjectRepository::encodeStamped(const ProjectModel &project, ProjectPtr &stamped) const
{
    // Validation comes first, so an invalid program throws before the clock is read or a ticket is
    // taken.
    validate(project);
    ProjectChanges stamp;
    stamp.updatedAt = m_clock();
    // The stamped copy, not the caller's program, is what gets encoded and later returned.
    stamped = project.copyWith(stamp);
    return QByteArray::fromStdString(JsonService::encodeProject(*stamped));
}

ProjectPtr ProjectRepository::saveTo(const QString &file, const ProjectModel &project)
{
    ProjectPtr stamped;
    const QByteArray text = encodeStamped(project, stamped);
    writeInTurn(file, text);
    return stamped;
}

QFuture<ProjectPtr> ProjectRepository::saveToLater(const QString &file, const ProjectModel &project)
{
    ProjectPtr stamped;
    const QByteArray text = encodeStamped(project, stamped);
    // The ticket is taken on the calling thread before the worker starts, so the order of calls,
    // not the scheduling of workers, fixes the order of writes.
    const std::uint64_t ticket = takeTicket();
    // file, text and stamped are captured by value; this is captured too, so the repository must
    // outlive the returned future.
    return QtConcurrent::run([this, ticket, file, text, stamped] {
        waitForTurn(ticket);
        // Built only once the turn has come, so the queue advances exactly once whether the write
        // returns or throws.
        const QueueTurn release(m_queueMutex, m_queueTurn, m_servedTicket);
        writeWithBackup(file, text);
        return stamped;
    });
}

ProjectPtr ProjectRepository::save(const ProjectModel &project)
{
    // The target is fixed now, so a later switch of the active file cannot redirect it.
    const QString file = activeFile().value_or(m_storage.projectFile());
    return saveTo(file, project);
}

void ProjectRepository::writeInTurn(const QString &file, const QByteArray &text)
{
    runInTurn([&] { writeWithBackup(file, text); });
}

void ProjectRepository::writeWithBackup(const QString &file, const QByteArray &text)
{
    // The program file is written before its backup; if that first write throws, the backup keeps
    // its previous content.
    FileService::writeUtf8Atomically(file, text);
    FileService::writeUtf8Atomically(backupFileFor(file), text);
}

void ProjectRepository::runInTurn(const std::function<void()> &job)
{
    // Blocks the calling thread until every ticket taken earlier has been served.
    waitForTurn(takeTicket());
    const QueueTurn release(m_queueMutex, m_queueTurn, m_servedTicket);
    job();
}

std::uint64_t ProjectRepository::queuedWrites() const
{
    std::lock_guard lock(m_queueMutex);
    // Tickets taken minus tickets served, covering the writes waiting and the one running: next 5
    // and served 3 give 2.
    return m_nextTicket - m_servedTicket;
}

std::uint64_t ProjectRepository::takeTicket()
{
    std::lock_guard lock(m_queueMutex);
    return m_nextTicket++;
}

void ProjectRepository::waitForTurn(std::uint64_t ticket)
{
    std::unique_lock lock(m_queueMutex);
    // A waiter proceeds only when the served count equals its own number exactly, so tickets run
    // strictly one after another.
    m_queueTurn.wait(lock, [&] { return m_servedTicket == ticket; });
}


ProjectPtr ProjectRepository::decodeValid(const QString &text) const
{
    ProjectPtr project;
    try {
        project = JsonService::decodeProject(text);
    } catch (...) {
        // Any decode failure, whatever its type, becomes "节目文件损坏" with the original kept as the
        // cause; a failed validation below keeps its rule's message.
        throw RepositoryException(QStringLiteral("节目文件损坏"), std::current_exception());
    }
    validate(*project);
    return project;
}

ProjectPtr ProjectRepository::loadFile(const QString &file) const
{
    const std::optional<QString> text = FileService::readUtf8IfExists(file);
    if (!text)
        throw RepositoryException(QStringLiteral("节目文件不存在"));
    return decodeValid(*text);
}

ProjectPtr ProjectRepository::createDefaultProject(const QString &name) const
{
    auto page = std::make_shared<PageModel>();
    page->id = m_uuid();
    page->name = QStringLiteral("首页");

    auto project = std::make_shared<ProjectModel>();
    project->id = m_uuid();
    project->name = name;
    project->homePageId = page->id;
    project->pages = {page};
    project->createdAt = m_clock();
    project->updatedAt = project->createdAt;
    return project;
}

void ProjectRepository::isolateCorruptedProject(const QString &file) const
{
    // The rename target is derived from the file name and the clock's current time; a failed
    // rename throws with Qt's error text as the cause.
    const QString target = corruptedFileName(file, m_clock());
    QFile damaged(file);
    if (!damaged.rename(target)) {
        throw RepositoryException(
            QStringLiteral("隔离损坏的项目文件失败"),
            std::make_exception_ptr(std::runtime_error(damaged.errorString().toStdString())));
    }
}

ProjectPtr ProjectRepository::loadValidBackup(const QString &backup) const
{
    const std::optional<QString> text = FileService::readUtf8IfExists(backup);
    if (!text)
        return nullptr;
    try {
        return decodeValid(*text);
    } catch (const std::exception &) {
        isolateCorruptedProject(backup);
        return nullptr;
    }
}

ProjectLoadResult ProjectRepository::loadOrCreate(const QString &file)
{
    const std::optional<QString> text = FileService::readUtf8IfExists(file);
    // No file yet: a new default program is saved there, which writes its backup as well.
    if (!text)
        return {saveTo(file, *createDefaultProject())};
    try {
        return {decodeValid(*text)};
    } catch (const std::exception &) {
        // Damaged: set it aside and fall back to the backup below.
    }
    // The damaged file is moved aside before the backup is read, so the following save never
    // overwrites it.
    isolateCorruptedProject(file);
    const ProjectPtr restored = loadValidBackup(backupFileFor(file));
    // Whichever program is used, saveTo stamps it again and rewrites both the file and its backup.
    return {saveTo(file, restored ? *restored : *createDefaultProject())};
}

} // namespace orv
