#pragma once

#include "core/material_library/material_library_records.h"

#include <QFuture>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

namespace orv {

class EditorSessionHook;
class ProjectController;
class ProjectModel;
class ProjectRepository;
class StorageService;
using ProjectPtr = std::shared_ptr<const ProjectModel>;

// Brings every program in line when library materials are renamed or moved. The stored
// program files are rewritten as one job of the program repository's write queue, so no save
// interleaves with it. Then, on the UI thread, the current program gets the same replacement
// and is published again (presentation and an open editor re-render), the editor's history is
// rewritten alike, and the changed program is saved behind every write queued so far: a save
// of the old program that was queued during the rewrite can never land last.
//
// rewrite() may be called from any thread; the program in memory is handled on this
// object's thread (the UI thread), at once when called there.
class MaterialReferenceUpdater : public QObject
{
    Q_OBJECT
public:
    // The open editor's session, or null (asked each time).
    using EditorSession = std::function<EditorSessionHook *()>;

    MaterialReferenceUpdater(StorageService &storage, ProjectRepository &repository,
                             ProjectController &projects, EditorSession editorSession = {},
                             QObject *parent = nullptr);

    // Throws the reader's or the writer's FileOperationException of the stored files; the
    // program in memory is then left alone.
    void rewrite(const QList<MaterialPathChange> &changes);

    // The save of the rewritten current program that is running, or a finished one.
    QFuture<ProjectPtr> lastSave() const { return m_lastSave; }

private:
    void updateCurrentProgram(const QList<MaterialPathChange> &changes);

    StorageService &m_storage;
    ProjectRepository &m_repository;
    ProjectController &m_projects;
    EditorSession m_editorSession;
    QFuture<ProjectPtr> m_lastSave;
};

} // namespace orv
