#include "controllers/program_library_controller.h"

#include "controllers/hooks/editor_session_hook.h"
#include "controllers/hooks/page_selection_hook.h"
#include "controllers/hooks/presentation_sync_hook.h"
#include "controllers/project_controller.h"
#include "controllers/settings_controller.h"
#include "core/repositories/project_repository.h"
#include "core/services/program_library_service.h"
#include "core/services/storage_service.h"
#include "models/project_model.h"

namespace orv {

ProgramLibraryController::ProgramLibraryController(ProgramLibraryService &library,
                                                   ProjectRepository &repository,
                                                   StorageService &storage,
                                                   ProjectController &projects,
                                                   SettingsController &settings, QObject *parent)
    : QObject(parent), m_library(library), m_repository(repository), m_storage(storage),
      m_projects(projects), m_settings(settings)
{
}

void ProgramLibraryController::reload()
{
    const std::vector<ProgramEntry> entries = m_library.listPrograms();
    m_programs = QList<ProgramEntry>(entries.begin(), entries.end());
    emit programsChanged(m_programs);
    const std::optional<QString> current = m_settings.settings()->currentProgramId;
    if (current != m_currentProgramId) {
        m_currentProgramId = current;
        emit currentProgramIdChanged(m_currentProgramId);
    }
}

ProjectPtr ProgramLibraryController::activate(const ProjectPtr &program)
{
    ProjectPtr prepared = program;
    if (!program->programSettings) {
        auto withSettings = std::make_shared<ProjectModel>(*program);
        withSettings->programSettings =
            std::make_shared<const AppSettings>(m_settings.settings()->withoutDeviceKeys());
        prepared = std::move(withSettings);
    }
    // Refused here, before anything is written, rather than after the switch has begun.
    ProjectController::validateProject(*prepared);
    const ProjectPtr saved = m_library.saveNewProgram(*prepared);
    // The program in memory keeps the time it had; only its id follows a replaced one.
    const ProjectPtr current = saved->id == prepared->id ? prepared : saved;
    m_settings.setCurrentProgramId(current->id);
    // Only now, so that a failed save never points later saves of the old program at the
    // new program's file.
    m_repository.setActiveFile(m_storage.programFile(current->id));
    m_projects.setProject(current);
    if (m_selection)
        m_selection->selectPage(current->homePageId);
    if (m_editor) {
        m_editor->clearHistory();
        m_editor->markSaved();
    }
    if (m_presentation)
        m_presentation->synchronizeProject();
    return current;
}

void ProgramLibraryController::flushEditor()
{
    if (m_editor)
        m_editor->flushBeforeSwitch();
}

ProjectPtr ProgramLibraryController::createProgram(const QString &name)
{
    flushEditor();
    const ProjectPtr saved = m_library.saveNewProgram(*m_repository.createDefaultProject(name));
    ProjectPtr activated = activate(saved);
    reload();
    return activated;
}

ProjectPtr ProgramLibraryController::loadProgram(const QString &id)
{
    flushEditor();
    ProjectPtr activated = activate(m_library.loadFile(id));
    reload();
    return activated;
}

ProjectPtr ProgramLibraryController::renameProgram(const QString &id, const QString &name)
{
    ProjectPtr renamed = m_library.renameProgram(id, name);
    // The editor's next save writes the program held in memory, so it takes the name too.
    const ProjectPtr current = m_projects.project();
    if (current && current->id == renamed->id && current->name != renamed->name)
        m_projects.setProject(current->copyWith({.name = renamed->name}));
    reload();
    return renamed;
}

bool ProgramLibraryController::deleteProgram(const QString &id)
{
    if (m_programs.size() <= 1)
        return false;
    const bool wasCurrent = isCurrent(id);
    // Written before the file goes, so that no later autosave brings it back.
    if (wasCurrent)
        flushEditor();
    if (!m_library.deleteProgram(id))
        return false;
    if (!wasCurrent) {
        reload();
        return true;
    }
    for (const ProgramEntry &entry : m_library.listPrograms()) {
        if (const ProjectPtr program = m_library.tryLoad(entry.id)) {
            activate(program);
            reload();
            return true;
        }
    }
    // No other program loads: the deleted one stays in memory, as do the settings and the
    // active file, until another program is created or imported.
    return true;
}

ProjectPtr ProgramLibraryController::importProject(const ProjectModel &program)
{
    flushEditor();
    ProjectPtr activated = activate(m_library.saveNewProgram(program));
    reload();
    return activated;
}

} // namespace orv
