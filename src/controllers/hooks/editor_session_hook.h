#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace orv {

class ProjectModel;
using ProjectPtr = std::shared_ptr<const ProjectModel>;

// The editor's undo history and save state, reset when another program becomes current.
class EditorSessionHook
{
public:
    virtual ~EditorSessionHook() = default;
    // Empties undo and redo and takes the current program as the new history base.
    virtual void clearHistory() = 0;
    // No unsaved changes; the save status reads saved.
    virtual void markSaved() = 0;
    // Runs before another program becomes current: writes the unsaved changes of the
    // current program to its own file, after a write that is still running. Throws that
    // write's failure, and the caller then switches nothing.
    virtual void flushBeforeSwitch() = 0;
    // Replaces every program the history keeps (undo and redo steps, the bases) by
    // rewrite(program) where that gives a program (null: unchanged), so that an undo never
    // brings back what the rewrite removed, such as the old path of a renamed material.
    virtual void rewriteHistory(const std::function<ProjectPtr(const ProjectModel &)> &rewrite) = 0;
    // Every program the history keeps (undo and redo steps, the bases): what an undo or a
    // redo can bring back.
    virtual std::vector<ProjectPtr> historyPrograms() const { return {}; }
};

} // namespace orv
