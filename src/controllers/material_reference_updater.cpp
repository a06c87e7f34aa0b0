/*
 * Rewrites material paths everywhere a program can hold them. rewrite turns the path changes into
 * replacements and, when there are any, rewrites the stored program files inside the repository's
 * write queue. The program in memory is then handled on this object's thread: the editor history
 * is rewritten, the current program is republished, and when it has a file, it is saved behind
 * earlier writes. updateCurrentProgram runs directly or as a queued call, depending on the calling
 * thread.
 */
#include "controllers/material_reference_updater.h"

#include "controllers/hooks/editor_session_hook.h"
#include "controllers/project_controller.h"
#include "core/debug_print.h"
#include "core/material_library/material_references.h"
#include "core/repositories/project_repository.h"
#include "core/services/storage_service.h"
#include "models/project_model.h"

#include <QThread>

namespace orv {

MaterialReferenceUpdater::MaterialReferenceUpdater(StorageService &storage, ProjectRepository &repository,
                                                   ProjectController &projects, EditorSession editorSession,
                                                   QObject *parent)
    : QObject(parent), m_storage(storage), m_repository(repository), m_projects(projects),
      m_editorSession(std::move(editorSession))
{
}

void MaterialReferenceUpdater::rewrite(const QList<MaterialPathChange> &changes)
{
    const MaterialReferences::Replacements replacements = MaterialReferences::replacementsFor(changes);
    // No replacements means neither the files nor the program in memory are touched.
    if (replacements.empty())
        return;
    // The lambda captures by reference; a throw from here leaves rewrite before the program in
    // memory is changed.
    m_repository.runInTurn([&] { MaterialReferences::rewriteProgramFiles(m_storage, replacements); });
    if (QThread::currentThread() == thread()) {
        updateCurrentProgram(changes);
        return;
    }
    // The changes are copied into the queued call because the caller's list may be gone when it
    // runs; a failure there is logged rather than reaching the event loop.
    QMetaObject::invokeMethod(this, [this, changes] {
        runGuarded(QStringLiteral("素材引用更新失败: "), [&] { updateCurrentProgram(changes); });
    }, Qt::QueuedConnection);
}

void MaterialReferenceUpdater::updateCurrentProgram(const QList<MaterialPathChange> &changes)
{
    // Recomputed from the changes, which is all the queued call carries.
    const MaterialReferences::Replacements replacements = MaterialReferences::replacementsFor(changes);
    const auto rewritten = [&](const ProjectModel &program) {
        return MaterialReferences::rewriteProgram(program, replacements);
    };
    // The history is rewritten even when there is no current program.
    if (EditorSessionHook *editor = m_editorSession ? m_editorSession() : nullptr)
        editor->rewriteHistory(rewritten);
    const ProjectPtr current = m_projects.project();
    if (!current)
        return;
    const ProjectPtr program = rewritten(*current);
    // Null means the rewrite gave no program, so nothing is republished or saved.
    if (!program)
        return;
    m_projects.setProject(program);
    // Only a program that lives in a file is saved; the unsaved start-up placeholder is not.
    const std::optional<QString> file = m_repository.activeFile();
    if (!file)
        return;
    // The failure handler logs and yields a null program, so lastSave finishes with a value
    // instead of an exception; each call replaces the previous future.
    m_lastSave = m_repository.saveToLater(*file, *program).onFailed([](const std::exception &error) {
        debugPrint(QStringLiteral("保存节目失败: ") + QString::fromUtf8(error.what()));
        return ProjectPtr();
    });
}

} // namespace orv
