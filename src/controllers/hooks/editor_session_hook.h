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
};

} // namespace orv
