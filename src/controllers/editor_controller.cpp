/*
 * Holds the editor's edit state: every edit ends in markChanged, which bumps the revision, marks
 * the program dirty, offers the program to the history and restarts the single-shot autosave
 * timer. Undo and redo make a history step current through ProjectController and then count as a
 * change themselves. A save run, held in m_run and m_pendingFlush, repeats one cycle until the
 * program is clean: prepareWrite on the UI thread, performWrite on a worker (or inline in
 * flushNow), then completeWrite back on the UI thread. The revision, m_switches and the program id
 * let completeWrite drop results that an edit or a program switch overtook.
 */
#include "controllers/editor_controller.h"

#include "controllers/project_comparison.h"
#include "controllers/project_controller.h"
#include "controllers/selection_controller.h"
#include "core/debug_print.h"
#include "core/repositories/asset_repository.h"
#include "core/repositories/project_repository.h"
#include "core/services/storage_service.h"
#include "core/time/clock_timer.h"
#include "models/project_model.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QtConcurrent>

namespace orv {

namespace {

// Rethrowing is the only way to look inside an exception_ptr: a null pointer gives an empty
// string, a std::exception its what() text, anything else a fixed placeholder.
QString printedFailure(const std::exception_ptr &error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("未知错误");
    }
}

} // namespace

// One write: the program and its target, taken together on the UI thread.
struct EditorController::Write
{
    ProjectPtr program;
    // m_revision when the write was taken; a different value at completion means an edit followed,
    // so the write does not publish.
    qint64 revision = 0;
    // m_switches when the write was taken; markSaved raises the counter, so a write that began
    // before a switch is recognised and dropped.
    quint64 switches = 0;
    QString file;
};

// When error is set, saved is unusable and the media check never ran; missing stays none when the
// check itself threw, and mediaFailure then holds its text.
struct EditorController::WriteResult
{
    ProjectPtr saved;
    std::exception_ptr error;
    std::optional<QStringList> missing; // none when the media check failed
    QString mediaFailure;
};

EditorController::EditorController(ProjectController &projects, SelectionController &selection,
                                   ProjectRepository &repository, AssetRepository &assets,
                                   ClockSource &clock, QObject *parent)
    : QObject(parent), m_projects(projects), m_selection(selection), m_repository(repository),
      m_assets(assets), m_history(clock), m_autosave(clock.createTimer())
{
    // Single-shot and restarted by every markChanged, so it fires 2000 ms after the last change
    // rather than every 2000 ms.
    m_autosave->setSingleShot(true);
    m_autosave->setInterval(autosaveDelayMs);
    connect(m_autosave.get(), &ClockTimer::timeout, this, [this] {
        runGuarded(QStringLiteral("自动保存失败: "), [this] { flushPendingSave(); });
    });
    // Taking the id of an already loaded program here keeps its next publication from being
    // treated as a switch in onProjectPublished.
    if (const ProjectPtr project = m_projects.project())
        m_programId = project->id;
    connect(&m_projects, &ProjectController::projectChanged, this, [this](const ProjectPtr &project) {
        runGuarded(QStringLiteral("EditorController: "), [&] { onProjectPublished(project); });
    });
}

EditorController::~EditorController() = default;

QString EditorController::saveError() const
{
    return printedFailure(m_saveError);
}

// ---- Changes and history ----

void EditorController::markChanged()
{
    // The revision goes up first so a write in flight sees it was overtaken; couldUndo and
    // couldRedo are read before offer so emitHistoryState signals only a flip, e.g. an empty undo
    // stack gaining its first step gives one canUndoChanged(true).
    ++m_revision;
    setDirty(true);
    setSaveStatus(EditorSaveStatus::scheduled);
    const bool couldUndo = canUndo(), couldRedo = canRedo();
    m_history.offer(m_projects.project());
    emitHistoryState(couldUndo, couldRedo);
    m_autosave->start();
}

bool EditorController::undo()
{
    return restoreStep(&EditorHistory::takeUndo);
}

bool EditorController::redo()
{
    return restoreStep(&EditorHistory::takeRedo);
}

bool EditorController::restoreStep(ProjectPtr (EditorHistory::*take)(const ProjectPtr &))
{
    const ProjectPtr current = m_projects.project();
    const bool couldUndo = canUndo(), couldRedo = canRedo();
    // The member pointer picks takeUndo or takeRedo; current is handed over so it lands on the
    // opposite stack, and a null target (empty stack or no program) changes nothing and returns
    // false.
    const ProjectPtr target = (m_history.*take)(current);
    if (!target)
        return false;
    restore(target, current);
    emitHistoryState(couldUndo, couldRedo);
    return true;
}

void EditorController::restore(const ProjectPtr &target, const ProjectPtr &earlier)
{
    // The program is replaced before reconcile so the selection is checked against the restored
    // pages, then the first page that differs is selected so the user sees what the step changed.
    m_projects.setProject(target);
    m_selection.reconcile();
    revealChangedPage(*earlier, *target);
    // The restored state is a change like any other: it is autosaved.
    markChanged();
}

void EditorController::revealChangedPage(const ProjectModel &earlier, const ProjectModel &restored)
{
    const PagePtr page = firstChangedPage(earlier, restored);
    // Only a page with a non-empty id that is not already selected is selected, so an unchanged
    // selection emits nothing.
    if (page && !page->id.isEmpty() && m_selection.selectedPageId() != page->id)
        m_selection.selectPage(page->id);
}

void EditorController::beginHistoryBatch()
{
    // Offers made while the batch is open are ignored by the history; endHistoryBatch commits at
    // most one step from this base.
    m_history.beginBatch(m_projects.project());
}

void EditorController::endHistoryBatch()
{
    const bool couldUndo = canUndo(), couldRedo = canRedo();
    m_history.endBatch(m_projects.project());
    emitHistoryState(couldUndo, couldRedo);
}

void EditorController::clearHistory()
{
    const bool couldUndo = canUndo(), couldRedo = canRedo();
    m_history.clear(m_projects.project());
    emitHistoryState(couldUndo, couldRedo);
}

void EditorController::initializeSelection()
{
    const ProjectPtr project = m_projects.project();
    // Without a program or pages nothing is selected and no base is set; ensureBase keeps a base
    // taken earlier instead of replacing it.
    if (!project || project->pages.empty())
        return;
    m_history.ensureBase(project);
    if (m_projects.findPage(project->homePageId))
        m_selection.selectPage(project->homePageId);
    else
        m_selection.selectPage(project->pages.front()->id);
}

// ---- Program switches ----

void EditorController::onProjectPublished(const ProjectPtr &project)
{
    // Null publications and ones with the current id (edits, undo, a saved program) are ignored,
    // so only a different program id counts.
    if (!project || project->id == m_programId)
        return;
    // The first program seen is simply taken; only a later one replaces another.
    const bool switched = !m_programId.isEmpty();
    m_programId = project->id;
    if (switched)
        resetForSwitch(project);
}

void EditorController::resetForSwitch(const ProjectPtr &project)
{
    const bool couldUndo = canUndo(), couldRedo = canRedo();
    // Restarting the history with the new program keeps undo from ever restoring the previous one.
    m_history.restart(project);
    emitHistoryState(couldUndo, couldRedo);
    m_selection.selectPage(project->homePageId);
    markSaved();
}

void EditorController::markSaved()
{
    // A write that began before the switch belongs to the previous program.
    ++m_switches;
    // Stopping the timer keeps a change timer started for the previous program from writing the
    // new one.
    m_autosave->stop();
    setDirty(false);
    setSaveStatus(EditorSaveStatus::saved);
}

void EditorController::flushBeforeSwitch()
{
    // Without a program there is nothing to write; a failed flush rethrows the kept failure, if
    // any, to the caller of the switch.
    if (!m_projects.hasProject() || flushNow())
        return;
    if (m_saveError)
        std::rethrow_exception(m_saveError);
}

void EditorController::rewriteHistory(const std::function<ProjectPtr(const ProjectModel &)> &rewrite)
{
    m_history.rewrite(rewrite);
}

void EditorController::onClose()
{
    m_autosave->stop();
    // Nothing dirty and no write running means there is nothing to wait for or write.
    if (!m_dirty && !m_watcher)
        return;
    if (!flushNow())
        debugPrint(QStringLiteral("关闭编辑器时保存失败: ") + saveError());
}

// ---- Saving ----

QFuture<bool> EditorController::flushPendingSave()
{
    m_autosave->stop();
    if (!m_projects.hasProject())
        return QtFuture::makeReadyFuture(false);
    // A caller arriving while a run is pending shares its future instead of starting a second run.
    if (m_pendingFlush)
        return *m_pendingFlush;
    m_run = std::make_shared<QPromise<bool>>();
    m_run->start();
    const QFuture<bool> run = m_run->future();
    // m_pendingFlush must be set before continueRun, because a clean program finishes the run
    // synchronously and finishRun clears it again.
    m_pendingFlush = run;
    continueRun();
    return run;
}

bool EditorController::flushNow()
{
    m_autosave->stop();
    if (!m_projects.hasProject())
        return false;
    // Taking the watcher out of m_watcher makes its finished handler ignore it; the result of that
    // write is applied here instead, synchronously.
    if (QFutureWatcher<WriteResult> *watcher = std::exchange(m_watcher, nullptr)) {
        watcher->waitForFinished();
        const WriteResult result = watcher->result();
        delete watcher; // its queued finished() goes with it
        const std::unique_ptr<Write> write = std::move(m_running);
        if (!completeWrite(*write, result)) {
            finishRun(false);
            return false;
        }
    }
    // Each synchronous pass clears m_dirty on success; finishRun also resolves a pending
    // flushPendingSave future with the same outcome.
    while (m_dirty) {
        std::optional<Write> write = prepareWrite();
        if (!write) {
            finishRun(false);
            return false;
        }
        setSaving(true);
        setSaveStatus(EditorSaveStatus::saving);
        if (!completeWrite(*write, performWrite(m_repository, m_assets, write->file, write->program))) {
            finishRun(false);
            return false;
        }
    }
    finishRun(true);
    return true;
}

void EditorController::continueRun()
{
    if (!m_dirty) {
        finishRun(true);
        return;
    }
    std::optional<Write> write = prepareWrite();
    if (!write) {
        finishRun(false);
        return;
    }
    startWrite(std::move(*write));
}

void EditorController::finishRun(bool result)
{
    // m_run is moved out and m_pendingFlush reset before the promise finishes, so the next
    // flushPendingSave starts a new run; flushNow without a run only clears state.
    const std::shared_ptr<QPromise<bool>> run = std::move(m_run);
    m_pendingFlush.reset();
    if (!run)
        return;
    run->addResult(result);
    run->finish();
}

std::optional<EditorController::Write> EditorController::prepareWrite()
{
    const ProjectPtr program = m_projects.project();
    if (!program)
        return std::nullopt;
    // Program, revision and switch count are taken together so they describe one state; the target
    // is the repository's active file, else the storage's project file.
    Write write{program, m_revision, m_switches, {}};
    try {
        const std::optional<QString> active = m_repository.activeFile();
        write.file = active ? *active : m_assets.storage().projectFile();
    } catch (...) {
        // A failure looking up the target is kept like a failed write and ends the run.
        failWrite(std::current_exception());
        return std::nullopt;
    }
    return write;
}

void EditorController::startWrite(Write write)
{
    setSaving(true);
    setSaveStatus(EditorSaveStatus::saving);
    auto *watcher = new QFutureWatcher<WriteResult>(this);
    m_watcher = watcher;
    // The watcher check makes a watcher that flushNow already took over do nothing when its
    // finished signal arrives.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        if (watcher == m_watcher)
            runGuarded(QStringLiteral("EditorController: "), [this] { onWriteFinished(); });
    });
    watcher->setFuture(QtConcurrent::run(
        [&repository = m_repository, &assets = m_assets, file = write.file, program = write.program] {
            return performWrite(repository, assets, file, program);
        }));
    m_running = std::make_unique<Write>(std::move(write));
}

EditorController::WriteResult EditorController::performWrite(ProjectRepository &repository,
                                                              const AssetRepository &assets,
                                                              const QString &file,
                                                              const ProjectPtr &program)
{
    // A save failure returns at once with error set; a failed media check does not fail the write,
    // it leaves missing empty and records the text.
    WriteResult result;
    try {
        result.saved = repository.saveTo(file, *program);
    } catch (...) {
        result.error = std::current_exception();
        return result;
    }
    try {
        result.missing = assets.validateProjectAssets(*result.saved).missing;
    } catch (...) {
        result.mediaFailure = printedFailure(std::current_exception());
    }
    return result;
}

void EditorController::onWriteFinished()
{
    QFutureWatcher<WriteResult> *watcher = std::exchange(m_watcher, nullptr);
    const WriteResult result = watcher->result();
    // deleteLater because this runs inside the watcher's own finished signal.
    watcher->deleteLater();
    const std::unique_ptr<Write> write = std::move(m_running);
    if (completeWrite(*write, result))
        continueRun();
    else
        finishRun(false);
}

bool EditorController::completeWrite(const Write &write, const WriteResult &result)
{
    // Clears the saving flag on every return path of this method.
    struct SavingEnds
    {
        EditorController *controller;
        ~SavingEnds() { controller->setSaving(false); }
    } savingEnds{this};

    const ProjectPtr current = m_projects.project();
    // Another program became current since the write began: its outcome concerns a program
    // that is no longer edited, and the current one must not be replaced by it.
    const bool switched = write.switches != m_switches || !current || current->id != write.program->id;
    if (result.error) {
        // A failure of a write for a program no longer current is only logged; true lets the run
        // go on with the current program.
        if (switched) {
            debugPrint(QStringLiteral("切换节目前的保存失败: ") + printedFailure(result.error));
            return true;
        }
        failWrite(result.error);
        return false;
    }
    if (switched)
        return true;
    // Any successful write, even an overtaken one, clears the kept failure, so saveError becomes
    // empty.
    m_saveError = nullptr;
    // An edit (or a replacement from outside the editor) overtook the write: it is written
    // again and the program stays dirty.
    if (m_revision != write.revision || current != write.program) {
        // Returning true with m_dirty still set makes the run write again, e.g. revision 5 written
        // while an edit made 6: the next write takes 6.
        setSaveStatus(EditorSaveStatus::scheduled);
        return true;
    }
    try {
        // Publishing the saved program can throw; that failure is kept like a failed write.
        m_projects.setProject(result.saved);
    } catch (...) {
        failWrite(std::current_exception());
        return false;
    }
    setDirty(false);
    setSaveStatus(EditorSaveStatus::saved);
    // The missing list changes only after a successful media check; a failed check keeps the
    // previous list and is logged.
    if (result.missing)
        setMissingAssets(*result.missing);
    else
        debugPrint(QStringLiteral("资源检查失败: ") + result.mediaFailure);
    return true;
}

void EditorController::failWrite(std::exception_ptr error)
{
    m_saveError = std::move(error);
    setSaveStatus(EditorSaveStatus::error);
    debugPrint(QStringLiteral("保存节目失败: ") + saveError());
}

// ---- Observable state ----

void EditorController::setDirty(bool dirty)
{
    // Each setter emits its signal only when the value actually changes.
    if (std::exchange(m_dirty, dirty) != dirty)
        emit dirtyChanged(dirty);
}

void EditorController::setSaving(bool saving)
{
    if (std::exchange(m_saving, saving) != saving)
        emit isSavingChanged(saving);
}

void EditorController::setSaveStatus(EditorSaveStatus status)
{
    if (std::exchange(m_saveStatus, status) != status)
        emit saveStatusChanged(status);
}

void EditorController::setMissingAssets(const QStringList &missing)
{
    if (std::exchange(m_missingAssets, missing) != missing)
        emit missingAssetsChanged(m_missingAssets);
}

void EditorController::emitHistoryState(bool couldUndo, bool couldRedo)
{
    // Compares against the values read before the history changed, emitting only for the state
    // that flipped.
    if (couldUndo != canUndo())
        emit canUndoChanged(canUndo());
    if (couldRedo != canRedo())
        emit canRedoChanged(canRedo());
}

} // namespace orv
