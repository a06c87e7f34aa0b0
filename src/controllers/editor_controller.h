#pragma once

#include "controllers/editor_history.h"
#include "controllers/hooks/editor_session_hook.h"
#include "controllers/editor_save_status.h"
#include "models/enums/model_enums.h"
#include "core/time/clock_source.h"

#include <QFuture>
#include <QObject>
#include <QStringList>

#include <exception>
#include <memory>
#include <optional>

template <class T>
class QFutureWatcher;
template <class T>
class QPromise;

namespace orv {

class AssetRepository;
class ClockTimer;
class ProjectController;
class ProjectRepository;
class SelectionController;

// The editor's edit state while the "/editor" route is open: the change protocol that every
// edit ends with (markChanged), undo and redo of whole-program steps, and the autosave two
// seconds after the last change.
//
// Saving: one save run at a time, shared by every caller, writes until the program is clean;
// a change made during a write is written by the same run right after it. Each write takes
// the program and its target file together on the UI thread; the file write and the media
// check run on a worker. A finished write publishes the saved program only when no edit
// overtook it, no other program became current meanwhile and the current program still has
// the id it wrote. Another program becoming current (through the program library or
// published from elsewhere) resets the history and counts as saved.
class EditorController : public QObject, public EditorSessionHook
{
    Q_OBJECT

public:
    static constexpr int autosaveDelayMs = 2000;

    EditorController(ProjectController &projects, SelectionController &selection,
                     ProjectRepository &repository, AssetRepository &assets,
                     ClockSource &clock = ClockSource::system(), QObject *parent = nullptr);
    ~EditorController() override;

    bool dirty() const { return m_dirty; }
    bool isSaving() const { return m_saving; }
    EditorSaveStatus saveStatus() const { return m_saveStatus; }
    // Local media of the program whose files were missing after the last clean save, sorted.
    const QStringList &missingAssets() const { return m_missingAssets; }
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    qint64 revision() const { return m_revision; }
    const EditorHistory &history() const { return m_history; }
    // The printed failure of the last failed write ("ClassName: message"); empty once a
    // write succeeds.
    QString saveError() const;

    // Records one change of the current program, made by the caller just before.
    void markChanged();
    // Starts a save run, or gives the one running. True when the program is clean after
    // it; false without a program or when a write failed. Never blocks.
    QFuture<bool> flushPendingSave();
    QFuture<bool> saveProject() { return flushPendingSave(); }
    // The same on the calling (UI) thread: waits for a running write, then writes what
    // remains, and returns when the program is clean or a write failed.
    bool flushNow();

    bool undo();
    bool redo();
    void beginHistoryBatch();
    void endHistoryBatch();
    void clearHistory() override;
    // Called once right after construction: the first history base and the home page
    // (else the first page) selected.
    void initializeSelection();
    // The route is left: cancels the autosave and writes what is unsaved (a failure is
    // logged).
    void onClose();

    // EditorSessionHook: another program became current.
    void markSaved() override;
    void flushBeforeSwitch() override;
    void rewriteHistory(const std::function<ProjectPtr(const ProjectModel &)> &rewrite) override;
    std::vector<ProjectPtr> historyPrograms() const override { return m_history.programs(); }

signals:
    void dirtyChanged(bool dirty);
    void isSavingChanged(bool saving);
    void saveStatusChanged(orv::EditorSaveStatus status);
    void missingAssetsChanged(const QStringList &missing);
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);

private:
    struct Write;
    struct WriteResult;

    // Undo or redo: the history's step made current.
    bool restoreStep(ProjectPtr (EditorHistory::*take)(const ProjectPtr &));
    void restore(const ProjectPtr &target, const ProjectPtr &earlier);
    void revealChangedPage(const ProjectModel &earlier, const ProjectModel &restored);
    void onProjectPublished(const ProjectPtr &project);
    void resetForSwitch(const ProjectPtr &project);

    // The save run: the next write, or the end when the program is clean.
    void continueRun();
    void finishRun(bool result);
    // Takes the program, revision and file; false (with the failure kept) when there is no
    // target.
    std::optional<Write> prepareWrite();
    void startWrite(Write write);
    void onWriteFinished();
    // Writes the program and checks its media; runs on a worker (or, for flushNow, here).
    static WriteResult performWrite(ProjectRepository &repository, const AssetRepository &assets,
                                    const QString &file, const ProjectPtr &program);
    // Applies a finished write on the UI thread; false when it failed.
    bool completeWrite(const Write &write, const WriteResult &result);
    void failWrite(std::exception_ptr error);

    void setDirty(bool dirty);
    void setSaving(bool saving);
    void setSaveStatus(EditorSaveStatus status);
    void setMissingAssets(const QStringList &missing);
    void emitHistoryState(bool couldUndo, bool couldRedo);

    ProjectController &m_projects;
    SelectionController &m_selection;
    ProjectRepository &m_repository;
    AssetRepository &m_assets;
    EditorHistory m_history;
    std::unique_ptr<ClockTimer> m_autosave;

    qint64 m_revision = 0;
    bool m_dirty = false;
    bool m_saving = false;
    EditorSaveStatus m_saveStatus = EditorSaveStatus::idle;
    QStringList m_missingAssets;
    std::exception_ptr m_saveError;
    // The id of the program last seen published, to tell a switch from an edit.
    QString m_programId;
    // Counts program switches; a write that began before one never publishes.
    quint64 m_switches = 0;

    std::shared_ptr<QPromise<bool>> m_run;
    std::optional<QFuture<bool>> m_pendingFlush;
    std::unique_ptr<Write> m_running;
    QFutureWatcher<WriteResult> *m_watcher = nullptr;
};

} // namespace orv
