/*
 * Keeps undo and redo stacks of whole-program snapshots plus a pending base, the program as it
 * stood at the last commit. offer commits that base as an undo step once the program differs from
 * it and the merge window since the last commit has passed; quicker changes leave the base alone
 * and join the same step. A batch keeps its own base and suspends offer until endBatch commits
 * once. takeUndo and takeRedo move the current program to the opposite stack and make the target
 * the new base.
 */
#include "controllers/editor_history.h"

#include "controllers/project_comparison.h"
#include "core/time/clock_source.h"
#include "models/project_model.h"

#include <unordered_map>
#include <unordered_set>

namespace orv {

EditorHistory::EditorHistory(ClockSource &clock) : m_clock(clock) {}

void EditorHistory::offer(const ProjectPtr &current)
{
    if (m_inBatch || !current)
        return;
    if (!m_pendingBase) {
        m_pendingBase = current;
        return;
    }
    // Example: a commit at 1000 ms, a change at 1500 ms is within 800 ms and keeps the old base; a
    // change at 1900 ms commits everything since 1000 ms as one step.
    const bool windowPassed =
        !m_lastCommitMs || m_clock.elapsedMs() - *m_lastCommitMs >= mergeWindowMs;
    // The window test first: it is cheap, the comparison is not.
    if (windowPassed && !sameProject(*current, *m_pendingBase))
        commit(m_pendingBase, current);
}

void EditorHistory::ensureBase(const ProjectPtr &current)
{
    if (!m_pendingBase)
        m_pendingBase = current;
}

void EditorHistory::beginBatch(const ProjectPtr &current)
{
    if (m_inBatch || !current)
        return;
    m_inBatch = true;
    m_batchBase = current;
}

void EditorHistory::endBatch(const ProjectPtr &current)
{
    if (!m_inBatch)
        return;
    m_inBatch = false;
    // The base is taken out first so the batch is closed even when nothing is committed.
    const ProjectPtr base = std::move(m_batchBase);
    m_batchBase.reset();
    if (base && current && !sameProject(*current, *base))
        commit(base, current);
}

void EditorHistory::clear(const ProjectPtr &current)
{
    m_undo.clear();
    m_redo.clear();
    m_pendingBase = current;
    // Resetting the commit time means changes within 800 ms of a clear join one step.
    m_lastCommitMs = m_clock.elapsedMs();
}

void EditorHistory::restart(const ProjectPtr &current)
{
    clear(current);
    // A batch base of the previous program must never become a step of this one.
    if (m_inBatch)
        m_batchBase = current;
}

std::vector<ProjectPtr> EditorHistory::programs() const
{
    std::vector<ProjectPtr> kept;
    // Steps are deduplicated by address, since neighbouring steps and bases often share one
    // program value.
    std::unordered_set<const ProjectModel *> seen;
    const auto add = [&](const ProjectPtr &program) {
        if (program && seen.insert(program.get()).second)
            kept.push_back(program);
    };
    for (const ProjectPtr &step : m_undo)
        add(step);
    for (const ProjectPtr &step : m_redo)
        add(step);
    add(m_pendingBase);
    add(m_batchBase);
    return kept;
}

ProjectPtr EditorHistory::takeUndo(const ProjectPtr &current)
{
    if (m_undo.empty() || !current)
        return nullptr;
    // The back is the newest step; current moves to redo so takeRedo can return to it.
    ProjectPtr target = std::move(m_undo.back());
    m_undo.pop_back();
    m_redo.push_back(current);
    markCommitted(target);
    return target;
}

ProjectPtr EditorHistory::takeRedo(const ProjectPtr &current)
{
    if (m_redo.empty() || !current)
        return nullptr;
    ProjectPtr target = std::move(m_redo.back());
    m_redo.pop_back();
    // pushUndo rather than push_back so the step limit also applies to redo.
    pushUndo(current);
    markCommitted(target);
    return target;
}

void EditorHistory::commit(ProjectPtr base, const ProjectPtr &current)
{
    pushUndo(std::move(base));
    // A new change makes the redo steps unreachable, so they are dropped.
    m_redo.clear();
    markCommitted(current);
}

void EditorHistory::pushUndo(ProjectPtr program)
{
    m_undo.push_back(std::move(program));
    // Drops the oldest steps from the front; the 101st push removes the first step.
    while (int(m_undo.size()) > maxUndoSteps)
        m_undo.pop_front();
}

void EditorHistory::markCommitted(const ProjectPtr &current)
{
    m_pendingBase = current;
    m_lastCommitMs = m_clock.elapsedMs();
}

void EditorHistory::rewrite(const std::function<ProjectPtr(const ProjectModel &)> &rewrite)
{
    // Neighbouring steps often are the same value; each is rewritten once.
    std::unordered_map<const ProjectModel *, ProjectPtr> done;
    const auto apply = [&](ProjectPtr &program) {
        if (!program)
            return;
        // Each distinct program is rewritten once; a null result is remembered too, and the
        // program is then left as it was.
        auto [it, inserted] = done.try_emplace(program.get());
        if (inserted)
            it->second = rewrite(*program);
        if (it->second)
            program = it->second;
    };
    for (ProjectPtr &step : m_undo)
        apply(step);
    for (ProjectPtr &step : m_redo)
        apply(step);
    apply(m_pendingBase);
    apply(m_batchBase);
}

} // namespace orv
