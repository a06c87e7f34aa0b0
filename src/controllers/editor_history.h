#pragma once

#include <QtGlobal>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orv {

class ClockSource;
class ProjectModel;
using ProjectPtr = std::shared_ptr<const ProjectModel>;

// The editor's undo and redo of whole-program steps. A step is the program as it stood at
// the previous commit, so one step covers every change from one commit to the next. A
// change commits only when at least 800 ms have passed since the last commit, undo or redo
// (measured on the monotonic clock); quicker changes join the next step. A batch (a drag)
// makes at most one step, without the time test.
//
// Snapshots are the immutable program values themselves: versions share their unchanged
// pages, so keeping 100 steps costs little more than the pages that changed.
class EditorHistory
{
public:
    static constexpr int maxUndoSteps = 100;
    static constexpr qint64 mergeWindowMs = 800;

    explicit EditorHistory(ClockSource &clock);

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    int undoCount() const { return int(m_undo.size()); }
    int redoCount() const { return int(m_redo.size()); }
    bool inBatch() const { return m_inBatch; }
    const ProjectPtr &pendingBase() const { return m_pendingBase; }

    // A change of the program, which is now `current`: takes the first base, or commits
    // the base when the program differs from it and the merge window has passed.
    void offer(const ProjectPtr &current);
    // Takes `current` as the base when there is none yet.
    void ensureBase(const ProjectPtr &current);
    void beginBatch(const ProjectPtr &current);
    void endBatch(const ProjectPtr &current);
    // Forgets every step; `current` (may be null) is the new base. An open batch stays open.
    void clear(const ProjectPtr &current);
    // Another program became current: as clear(), and an open batch starts again from it.
    void restart(const ProjectPtr &current);

    // Replaces each kept program (steps and bases) by rewrite(program) when that is not null.
    void rewrite(const std::function<ProjectPtr(const ProjectModel &)> &rewrite);
    // Each kept program (steps and bases) once.
    std::vector<ProjectPtr> programs() const;

    // The program to restore, with `current` kept for the way back; null when there is no
    // step.
    ProjectPtr takeUndo(const ProjectPtr &current);
    ProjectPtr takeRedo(const ProjectPtr &current);

private:
    void commit(ProjectPtr base, const ProjectPtr &current);
    void pushUndo(ProjectPtr program);
    void markCommitted(const ProjectPtr &current);

    ClockSource &m_clock;
    std::deque<ProjectPtr> m_undo; // oldest first
    std::vector<ProjectPtr> m_redo; // oldest first
    ProjectPtr m_pendingBase;
    // None until the first commit: the first change after opening always commits.
    std::optional<qint64> m_lastCommitMs;
    bool m_inBatch = false;
    ProjectPtr m_batchBase;
};

} // namespace orv
