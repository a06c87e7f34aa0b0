#pragma once

#include "core/services/program_entry.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orv {

class ProjectModel;
class ProjectRepository;
class SettingsService;
class StorageService;
using ProjectPtr = std::shared_ptr<const ProjectModel>;

// The storage side of the program library: one file programs/<id>.json per program, one of
// them current through the global setting currentProgramId. Program files are written only
// through ProjectRepository (validated, with backups). Holds no state of its own.
class ProgramLibraryService
{
public:
    using UuidGenerator = std::function<QString()>;

    // `uuid` makes the new id of a program whose id cannot name a library file.
    ProgramLibraryService(StorageService &storage, ProjectRepository &repository,
                          SettingsService &settings, UuidGenerator uuid = {});

    // Every program file of programs/ that reads and decodes, newest first (equal times by
    // id). Backups and other files are not listed; a file that cannot be read or decoded is
    // passed over with a log line. Empty without a storage root.
    std::vector<ProgramEntry> listPrograms() const;
    // The entry of programs/<id>.json; none when the id names no library file or the file is
    // missing, unreadable or does not decode.
    std::optional<ProgramEntry> entryFor(const QString &id) const;

    // The program to start with, which exists as a valid file on return: the settings'
    // current program when it loads, else the newest program that loads, else the legacy
    // project.json, else a new "默认节目"; the settings are pointed at it when they named
    // another.
    ProgramEntry ensureActiveEntry();

    // Saves to programs/<id>.json (and its backup) and returns the program as saved. A
    // program whose id cannot name a file directly in programs/ is given a new id first.
    ProjectPtr saveNewProgram(const ProjectModel &program);
    // ProjectRepository::loadFile of programs/<id>.json.
    ProjectPtr loadFile(const QString &id) const;
    // loadFile, but none (with a log line) when the program cannot be loaded or its file
    // holds another id.
    ProjectPtr tryLoad(const QString &id) const;
    // Deletes programs/<id>.json (true when it existed) and its backup. Throws
    // FileOperationException "删除文件失败：<path>".
    bool deleteProgram(const QString &id);
    // Loads, sets the trimmed name and saves; returns the program as saved.
    ProjectPtr renameProgram(const QString &id, const QString &name);
    // Points the global currentProgramId at the id; writes nothing when it already does.
    void setCurrent(const QString &id);

    // Whether the id can name a library file: a plain file name that does not end in
    // ".backup" (programs/x.backup.json is the backup of program x).
    static bool isLibraryId(const QString &id);

private:
    ProjectPtr legacyProgram();

    StorageService &m_storage;
    ProjectRepository &m_repository;
    SettingsService &m_settings;
    UuidGenerator m_uuid;
};

} // namespace orv
