/*
 * Keeps the program library as one JSON file per program in the storage root's programs folder,
 * and picks the program to start with. Listing and single lookups decode each file through
 * JsonService and pass over, with a log line, any file that fails to read or decode. Loads and
 * saves go through ProjectRepository, while deletion removes the program file and its backup
 * directly. ensureActiveEntry tries, in order, the settings' current id, the listed programs
 * newest first, the legacy project file and a new default, and records its choice through
 * SettingsService.
 */
#include "core/services/program_library_service.h"

#include "core/debug_print.h"
#include "core/errors/app_exceptions.h"
#include "core/repositories/project_repository.h"
#include "core/services/file_service.h"
#include "core/services/json_service.h"
#include "core/services/settings_service.h"
#include "core/services/storage_service.h"
#include "models/project_model.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

namespace orv {

namespace {

// programs/x.backup.json sits beside programs/x.json, so ids and file names ending in this suffix
// are kept out of the library.
const QString kBackupSuffix = QStringLiteral(".backup");

// The entry of a program file; none when the file is missing, cannot be read or does not
// decode (the last two with a log line).
std::optional<ProgramEntry> readEntry(const QString &file)
{
    try {
        // A missing file is the ordinary empty case and gives none without a log line; only read
        // or decode failures reach the catch.
        const std::optional<QString> text = FileService::readUtf8IfExists(file);
        if (!text)
            return std::nullopt;
        // The whole program is decoded only to keep its id, name, time and page count; a decode
        // exception lands in the catch below.
        return ProgramEntry::of(*JsonService::decodeProject(*text));
    } catch (const std::exception &e) {
        debugPrint(QStringLiteral("节目文件无法读取，已跳过：") + file + QStringLiteral("（")
                   + describeException(e) + QStringLiteral("）"));
        return std::nullopt;
    }
}

// A missing file is not an error. isSymLink also catches a dangling link, for which exists() is
// false, so such a link is removed rather than left behind.
void removeFile(const QString &file)
{
    const QFileInfo info(file);
    if ((info.exists() || info.isSymLink()) && !QFile::remove(file))
        throw FileOperationException(QStringLiteral("删除文件失败：") + file);
}

} // namespace

ProgramLibraryService::ProgramLibraryService(StorageService &storage, ProjectRepository &repository,
                                             SettingsService &settings, UuidGenerator uuid)
    : m_storage(storage), m_repository(repository), m_settings(settings), m_uuid(std::move(uuid))
{
    // An empty generator is replaced by random brace-less UUIDs, so m_uuid can always be called in
    // saveNewProgram.
    if (!m_uuid)
        m_uuid = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); };
}

bool ProgramLibraryService::isLibraryId(const QString &id)
{
    // For example "a1" passes, while "a1.backup" fails because its file would read as the backup
    // of program a1; what counts as a plain file name is left to StorageService.
    return StorageService::isPlainFileName(id) && !id.endsWith(kBackupSuffix);
}

std::vector<ProgramEntry> ProgramLibraryService::listPrograms() const
{
    // Without a root or a programs folder the result is an empty list rather than an error.
    if (!m_storage.root())
        return {};
    const QDir folder(m_storage.programsDirectory());
    if (!folder.exists())
        return {};
    std::vector<ProgramEntry> entries;
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &file : files) {
        // Keeps only *.json files and drops the x.backup.json backups; the entry's id comes from
        // the file content, not from this file name.
        if (file.suffix() != QLatin1String("json")
            || file.fileName().endsWith(kBackupSuffix + QStringLiteral(".json")))
            continue;
        if (std::optional<ProgramEntry> entry = readEntry(file.filePath()))
            entries.push_back(std::move(*entry));
    }
    // Newest updatedAt first; equal times fall back to ascending id so the order is the same on
    // every call, e.g. two programs stamped alike list "a" before "b".
    std::sort(entries.begin(), entries.end(), [](const ProgramEntry &a, const ProgramEntry &b) {
        return a.updatedAt != b.updatedAt ? a.updatedAt > b.updatedAt : a.id < b.id;
    });
    return entries;
}

std::optional<ProgramEntry> ProgramLibraryService::entryFor(const QString &id) const
{
    // The id is checked before a path is built, so an id that is not a library id never reaches
    // programFile here.
    if (!m_storage.root() || !isLibraryId(id))
        return std::nullopt;
    return readEntry(m_storage.programFile(id));
}

// Catches every std::exception from loadFile and logs it, so ensureActiveEntry can move on to its
// next candidate.
ProjectPtr ProgramLibraryService::tryLoad(const QString &id) const
{
    if (!isLibraryId(id))
        return nullptr;
    try {
        ProjectPtr program = loadFile(id);
        // A file holding another program's id would be loaded under a name it does not have.
        if (program->id == id)
            return program;
        debugPrint(QStringLiteral("节目文件的 ID 与文件名不符，已跳过：") + id);
    } catch (const std::exception &e) {
        debugPrint(QStringLiteral("节目无法加载，已跳过：") + id + QStringLiteral("（")
                   + describeException(e) + QStringLiteral("）"));
    }
    return nullptr;
}

// Falls back to the single project.json from before the library. Only an existing file is loaded:
// when readUtf8IfExists gives none, loadOrCreate is never called, so nothing is created here.
ProjectPtr ProgramLibraryService::legacyProgram()
{
    if (!m_storage.root())
        return nullptr;
    const QString file = m_storage.projectFile();
    try {
        if (!FileService::readUtf8IfExists(file))
            return nullptr;
        return m_repository.loadOrCreate(file).project;
    } catch (const std::exception &e) {
        debugPrint(QStringLiteral("旧版节目文件无法使用，已跳过：") + file + QStringLiteral("（")
                   + describeException(e) + QStringLiteral("）"));
        return nullptr;
    }
}

ProgramEntry ProgramLibraryService::ensureActiveEntry()
{
    const SettingsPtr settings = m_settings.settings();
    // A null settings value or an empty current id goes straight to the list. A current program
    // that loads is returned without writing settings, since they already name it.
    if (settings && settings->currentProgramId && !settings->currentProgramId->isEmpty()) {
        if (const ProjectPtr program = tryLoad(*settings->currentProgramId))
            return ProgramEntry::of(*program);
    }
    // The list is newest first, so the newest program that loads becomes current.
    for (const ProgramEntry &entry : listPrograms()) {
        if (const ProjectPtr program = tryLoad(entry.id)) {
            setCurrent(entry.id);
            return ProgramEntry::of(*program);
        }
    }
    ProjectPtr program = legacyProgram();
    if (!program)
        program = m_repository.createDefaultProject(QStringLiteral("默认节目"));
    // Neither a legacy nor a default program is in programs/ yet. Saving puts it there, possibly
    // under a new id, so the saved id is the one recorded.
    const ProjectPtr saved = saveNewProgram(*program);
    setCurrent(saved->id);
    return ProgramEntry::of(*saved);
}

ProjectPtr ProgramLibraryService::saveNewProgram(const ProjectModel &program)
{
    // Refused programs (an empty id among them) fail before any id is replaced.
    ProjectRepository::validate(program);
    if (isLibraryId(program.id))
        return m_repository.saveTo(m_storage.programFile(program.id), program);
    // The given program is const, so the fresh id goes into a copy; the caller's model keeps its
    // original id.
    auto renamed = std::make_shared<ProjectModel>(program);
    renamed->id = m_uuid();
    debugPrint(QStringLiteral("节目 ID 不能作为文件名，已改用新 ID：") + program.id
               + QStringLiteral(" -> ") + renamed->id);
    return m_repository.saveTo(m_storage.programFile(renamed->id), *renamed);
}

ProjectPtr ProgramLibraryService::loadFile(const QString &id) const
{
    return m_repository.loadFile(m_storage.programFile(id));
}

bool ProgramLibraryService::deleteProgram(const QString &id)
{
    const QString file = m_storage.programFile(id);
    const QFileInfo info(file);
    // Taken before removal, since the file is gone afterwards. The backup is removed even when the
    // program file was absent. A failure on the program file throws before the backup is tried.
    const bool existed = info.exists() || info.isSymLink();
    removeFile(file);
    removeFile(m_storage.programBackupFile(id));
    return existed;
}

ProjectPtr ProgramLibraryService::renameProgram(const QString &id, const QString &name)
{
    // Whatever loadFile throws for a missing or invalid file propagates, and nothing is saved.
    // Only the name changes, through copyWith.
    const ProjectPtr program = loadFile(id);
    return m_repository.saveTo(m_storage.programFile(id), *program->copyWith({.name = name.trimmed()}));
}

void ProgramLibraryService::setCurrent(const QString &id)
{
    // Compares with effectiveSettings, so a service with nothing published compares against the
    // defaults. The write goes through update, so the new id is applied to the settings current at
    // save time.
    if (m_settings.effectiveSettings()->currentProgramId == id)
        return;
    m_settings.update([&](const AppSettings &current) {
        return current.copyWith({.currentProgramId = id});
    });
}

} // namespace orv
