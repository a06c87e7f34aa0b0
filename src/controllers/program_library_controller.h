#pragma once

#include "core/services/program_entry.h"

#include <QList>
#include <QObject>

#include <memory>
#include <optional>

namespace orv {

class EditorSessionHook;
class PageSelectionHook;
class PresentationSyncHook;
class ProgramLibraryService;
class ProjectController;
class ProjectModel;
class ProjectRepository;
class SettingsController;
class StorageService;
using ProjectPtr = std::shared_ptr<const ProjectModel>;

// The observable side of the program library behind the settings window: the list, the
// current id, and create, load, rename, delete and import. Create, load and import end in
// the same activation: the program is saved (with a copy of the global settings when it has
// none), the settings name it current, the repository's active file becomes its file and
// ProjectController takes it; an open editor and presentation mode follow through their
// hooks. An open editor first writes its unsaved changes to the current program's own file;
// when that write fails, its failure is thrown and nothing is written or switched. A failure
// anywhere before the switch leaves the current program, the settings' current id and the
// active file as they were. Storage failures pass to the caller.
class ProgramLibraryController : public QObject
{
    Q_OBJECT

public:
    ProgramLibraryController(ProgramLibraryService &library, ProjectRepository &repository,
                             StorageService &storage, ProjectController &projects,
                             SettingsController &settings, QObject *parent = nullptr);

    // As of the last reload.
    const QList<ProgramEntry> &programs() const { return m_programs; }
    const std::optional<QString> &currentProgramId() const { return m_currentProgramId; }
    bool isCurrent(const QString &id) const { return m_currentProgramId == id; }

    void reload();
    // A new program with one page "首页", saved and activated.
    ProjectPtr createProgram(const QString &name);
    // The program of programs/<id>.json, activated; a load failure changes nothing.
    ProjectPtr loadProgram(const QString &id);
    // Renames the file's program (and the current program when it is that one); returns the
    // program as saved.
    ProjectPtr renameProgram(const QString &id, const QString &name);
    // False when the list holds at most one program or no file was deleted. Deleting the
    // current program activates the newest other program that loads, if any.
    bool deleteProgram(const QString &id);
    // Saves the program into the library (replacing one with the same id) and activates it.
    ProjectPtr importProject(const ProjectModel &program);

    // The editor and presentation register while they exist; null detaches.
    void setPageSelectionHook(PageSelectionHook *hook) { m_selection = hook; }
    void setEditorSessionHook(EditorSessionHook *hook) { m_editor = hook; }
    void setPresentationSyncHook(PresentationSyncHook *hook) { m_presentation = hook; }
    PageSelectionHook *pageSelectionHook() const { return m_selection; }
    EditorSessionHook *editorSessionHook() const { return m_editor; }

signals:
    void programsChanged(const QList<orv::ProgramEntry> &programs);
    void currentProgramIdChanged(const std::optional<QString> &programId);

private:
    // Before a switch: the editor's pending changes go to the current program's file.
    void flushEditor();
    ProjectPtr activate(const ProjectPtr &program);

    ProgramLibraryService &m_library;
    ProjectRepository &m_repository;
    StorageService &m_storage;
    ProjectController &m_projects;
    SettingsController &m_settings;
    PageSelectionHook *m_selection = nullptr;
    EditorSessionHook *m_editor = nullptr;
    PresentationSyncHook *m_presentation = nullptr;
    QList<ProgramEntry> m_programs;
    std::optional<QString> m_currentProgramId;
};

} // namespace orv
