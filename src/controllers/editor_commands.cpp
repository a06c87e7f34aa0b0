/*
 * Turns editor actions into ProjectController edits and keeps the selection in step. Each command
 * reads the current page or components from the SelectionController and asks the project
 * controller for the change. It then selects what was created or clears what was removed. When the
 * project controller refuses a change, the command returns false, zero or nullopt, leaves the
 * selection alone and does not call markChanged. The clipboard holds JSON copies, so pasting
 * rebuilds components even after the originals change or are deleted.
 */
#include "controllers/editor_commands.h"

#include "controllers/editor_controller.h"
#include "controllers/project_controller.h"
#include "controllers/selection_controller.h"
#include "models/component_factory.h"
#include "models/project_model.h"

#include <QUuid>

#include <algorithm>

namespace orv {

EditorCommands::EditorCommands(ProjectController &projects, SelectionController &selection,
                               EditorController &editor)
    : m_projects(projects), m_selection(selection), m_editor(editor)
{
}

// Returns the result unchanged, so callers can write return changed(edit).
bool EditorCommands::changed(bool result)
{
    if (result)
        m_editor.markChanged();
    return result;
}

// ---- Components and layers ----

bool EditorCommands::addComponent(ComponentPtr component)
{
    if (!component || !m_projects.hasProject())
        return false;
    // The ids are read before the pointer is moved away, since component must not be read after
    // the move.
    const QString pageId = component->pageId, id = component->id;
    if (!m_projects.addComponent(pageId, std::move(component)))
        return false;
    m_selection.selectComponent(pageId, id);
    return changed(true);
}

std::optional<QString> EditorCommands::duplicateSelectedComponent()
{
    const PagePtr page = m_selection.selectedPage();
    const ComponentPtr component = m_selection.selectedComponent();
    if (!page || !component)
        return std::nullopt;
    const std::optional<QString> copy = m_projects.duplicateComponent(page->id, component->id);
    if (!copy)
        return std::nullopt;
    m_selection.selectComponent(page->id, *copy);
    changed(true);
    return copy;
}

bool EditorCommands::deleteSelectedComponents()
{
    const PagePtr page = m_selection.selectedPage();
    if (!page || m_selection.selectedComponentIds().isEmpty())
        return false;
    // Zero deletions count as a refusal: the selection stays and nothing is marked changed.
    if (m_projects.deleteComponents(page->id, m_selection.selectedComponentIds()) == 0)
        return false;
    m_selection.clearComponent();
    return changed(true);
}

bool EditorCommands::renameSelectedComponent(const QString &name)
{
    const ComponentPtr component = m_selection.selectedComponent();
    const QString trimmed = name.trimmed();
    if (!component || trimmed.isEmpty())
        return false;
    // The name is trimmed first, so a name of spaces only is refused.
    return changed(m_projects.replaceComponent(component->copyWithCommon({.name = trimmed})));
}

bool EditorCommands::moveSelectedLayerTo(int layerIndex)
{
    const ComponentPtr component = m_selection.selectedComponent();
    if (!component)
        return false;
    return changed(m_projects.moveComponentLayer(component->pageId, component->id, layerIndex));
}

// ---- Clipboard ----

bool EditorCommands::copySelectedComponents()
{
    const std::vector<ComponentPtr> selected = m_selection.multiSelectedComponents();
    if (selected.empty())
        return false;
    // A new copy replaces the whole clipboard; an empty selection keeps the old contents.
    m_clipboard.clear();
    m_clipboard.reserve(selected.size());
    for (const ComponentPtr &component : selected)
        m_clipboard.push_back(component->toJson());
    return true;
}

int EditorCommands::pasteClipboard()
{
    const PagePtr page = m_selection.selectedPage();
    if (m_clipboard.empty() || !page)
        return 0;
    // Pastes stack above every existing layer: with layers 0, 3 and 5 on the page, two pasted
    // components get 6 and 7, in clipboard order.
    int topLayer = 0;
    for (const ComponentPtr &component : page->components)
        topLayer = std::max(topLayer, component->zIndex);
    std::vector<ComponentPtr> copies;
    copies.reserve(m_clipboard.size());
    for (const Json &object : m_clipboard) {
        const ComponentPtr source = ComponentFactory::fromJson(object);
        ComponentGeometry moved = source->geometry;
        // Each copy is offset by 20 on both axes so it does not exactly cover its source; pasting
        // the same clipboard twice puts both copies at the same offset.
        moved.x += 20;
        moved.y += 20;
        // Every paste gets fresh ids, so one clipboard can be pasted many times without id
        // clashes.
        copies.push_back(source->copyWithCommon({.id = QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                 .pageId = page->id,
                                                 .name = source->name + QStringLiteral(" 副本"),
                                                 .geometry = moved,
                                                 .zIndex = ++topLayer}));
    }
    const int pasted = m_projects.addComponents(page->id, copies);
    if (pasted == 0)
        return 0;
    // The first copy becomes the selection and the others are toggled into it, leaving the pasted
    // copies selected together.
    m_selection.selectComponent(page->id, copies.front()->id);
    for (std::size_t i = 1; i < copies.size(); ++i)
        m_selection.toggleSelectComponent(page->id, copies[i]->id);
    changed(true);
    return pasted;
}

// ---- Pages ----

QString EditorCommands::createPage(const std::optional<QString> &name)
{
    if (!m_projects.hasProject())
        return {};
    const QString id = m_projects.addPage(name);
    m_selection.selectPage(id);
    changed(true);
    return id;
}

std::optional<QString> EditorCommands::duplicateSelectedPage()
{
    const PagePtr page = m_selection.selectedPage();
    if (!page)
        return std::nullopt;
    const std::optional<QString> copy = m_projects.duplicatePage(page->id);
    if (!copy)
        return std::nullopt;
    m_selection.selectPage(*copy);
    changed(true);
    return copy;
}

bool EditorCommands::deleteSelectedPage()
{
    const PagePtr page = m_selection.selectedPage();
    if (!page || !m_projects.deletePage(page->id))
        return false;
    // After a deletion the selection falls back to the project's home page.
    m_selection.selectPage(m_projects.project()->homePageId);
    return changed(true);
}

bool EditorCommands::renameSelectedPage(const QString &name)
{
    const PagePtr page = m_selection.selectedPage();
    return page && changed(m_projects.renamePage(page->id, name));
}

bool EditorCommands::reorderSelectedPage(int delta)
{
    const PagePtr page = m_selection.selectedPage();
    if (!page)
        return false;
    const std::vector<PagePtr> pages = m_projects.pages();
    const auto found = std::find(pages.begin(), pages.end(), page);
    if (found == pages.end())
        return false;
    // Example: with five pages, the page at index 4 and a delta of +1 give to = 5, which is out of
    // range, so nothing moves; a delta of 0 is refused too.
    const int from = int(found - pages.begin());
    const int to = from + delta;
    if (to < 0 || to >= int(pages.size()) || to == from)
        return false;
    return changed(m_projects.reorderPage(from, to));
}

bool EditorCommands::setSelectedPageAsHome()
{
    const PagePtr page = m_selection.selectedPage();
    return page && changed(m_projects.setHomePage(page->id));
}

} // namespace orv
