#pragma once

namespace orv {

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
};

} // namespace orv
