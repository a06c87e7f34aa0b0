#pragma once

#include "models/base_component.h"

#include <optional>
#include <vector>

namespace orv {

class EditorController;
class ProjectController;
class SelectionController;

// The editor's component, layer, clipboard and page commands. Each reads the selection,
// changes the current program through ProjectController and, exactly when that reported a
// change, calls EditorController::markChanged once (one undo offer, the autosave restarted).
// A command that finds no program, no needed selection or nothing to do returns false, 0 or
// none and records nothing. The component lock is not looked at here: it only stops pointer
// moves and resizes on the canvas.
//
// The clipboard lives here only (not the system's) and is gone with the editor route.
class EditorCommands
{
public:
    EditorCommands(ProjectController &projects, SelectionController &selection,
                   EditorController &editor);

    // ---- Components and layers ----

    // Appends the component to the page its pageId names (refused when that page holds its
    // id already) and selects it.
    bool addComponent(ComponentPtr component);
    // Copies the primary component: new id, name + " 副本", landscape x and y + 20, zIndex
    // above the page's highest (counting from 0); selects the copy. Its id, else none.
    std::optional<QString> duplicateSelectedComponent();
    // Removes every selected component of the selected page (ids of other pages are
    // ignored), in one publish, and clears the component selection.
    bool deleteSelectedComponents();
    bool deleteSelectedComponent() { return deleteSelectedComponents(); }
    // Renames the primary component to the trimmed name; a blank name is refused.
    bool renameSelectedComponent(const QString &name);
    // Moves the primary component to the layer index (0 the bottom, clamped) and renumbers
    // the page's zIndex values 0..n-1.
    bool moveSelectedLayerTo(int layerIndex);

    // ---- Clipboard ----

    // The selected components' JSON objects, lowest zIndex first. False (the clipboard
    // kept) when none is selected.
    bool copySelectedComponents();
    // Pastes the clipboard onto the selected page in one publish: each copy gets a new id,
    // the page's id, name + " 副本", landscape x and y + 20 from where it was copied, and a
    // zIndex above everything on the page, in clipboard order. All copies end up selected,
    // the last one primary. The count pasted; 0 without a clipboard or a selected page.
    int pasteClipboard();
    const std::vector<Json> &clipboard() const { return m_clipboard; }

    // ---- Pages ----

    // Appends a page named by the trimmed name, or "页面 <count>" when it is missing or
    // blank, and selects it. The new id; empty without a program.
    QString createPage(const std::optional<QString> &name = std::nullopt);
    // Inserts a copy of the selected page right after it (new ids, name + " 副本") and
    // selects it.
    std::optional<QString> duplicateSelectedPage();
    // Refused for the only page. Afterwards the home page (the first remaining one when
    // the home page went) is selected.
    bool deleteSelectedPage();
    bool renameSelectedPage(const QString &name);
    // Moves the selected page by delta positions; refused when that leaves the list.
    bool reorderSelectedPage(int delta);
    // Refused when the selected page already is the home page.
    bool setSelectedPageAsHome();

private:
    bool changed(bool result);

    ProjectController &m_projects;
    SelectionController &m_selection;
    EditorController &m_editor;
    std::vector<Json> m_clipboard;
};

} // namespace orv
