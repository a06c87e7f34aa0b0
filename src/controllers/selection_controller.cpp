/*
 * Keeps the editor selection as three ids (page, primary component and the selected set) and
 * resolves them against ProjectController on every read. Each mutator first checks the ids against
 * the current program and then goes through apply, the only place the ids change. apply emits
 * selectionChanged only when a value differs. reconcile drops a page or primary id that no longer
 * resolves.
 */
#include "controllers/selection_controller.h"

#include "controllers/project_controller.h"

#include <algorithm>

namespace orv {

SelectionController::SelectionController(ProjectController &projects, QObject *parent)
    : QObject(parent), m_projects(projects)
{
}

PagePtr SelectionController::selectedPage() const
{
    return m_pageId ? m_projects.findPage(*m_pageId) : nullptr;
}

ComponentPtr SelectionController::selectedComponent() const
{
    if (!m_pageId || !m_componentId)
        return nullptr;
    return m_projects.findComponent(*m_pageId, *m_componentId);
}

std::vector<ComponentPtr> SelectionController::multiSelectedComponents() const
{
    std::vector<ComponentPtr> selected;
    const PagePtr page = selectedPage();
    if (!page || m_componentIds.isEmpty())
        return selected;
    // The loop walks the page's component list, not the ids, so ids of other pages or deleted
    // components drop out, and equal zIndex values keep list order through the stable sort.
    for (const ComponentPtr &component : page->components) {
        if (m_componentIds.contains(component->id))
            selected.push_back(component);
    }
    std::stable_sort(selected.begin(), selected.end(),
                     [](const ComponentPtr &a, const ComponentPtr &b) { return a->zIndex < b->zIndex; });
    return selected;
}

void SelectionController::selectPage(const QString &pageId)
{
    if (!m_projects.findPage(pageId))
        return;
    apply(pageId, std::nullopt, m_componentIds);
}

void SelectionController::selectComponent(const QString &pageId, const QString &componentId)
{
    if (!m_projects.findComponent(pageId, componentId))
        return;
    apply(pageId, componentId, QStringList{componentId});
}

void SelectionController::toggleSelectComponent(const QString &pageId, const QString &componentId)
{
    if (!m_projects.findComponent(pageId, componentId))
        return;
    QStringList ids = m_componentIds;
    std::optional<QString> primary = m_componentId;
    // Removing the primary hands that role to the most recently added remaining id; e.g. set
    // [a,b,c] with primary c becomes [a,b] with primary b after toggling c.
    if (ids.removeOne(componentId)) {
        if (primary == componentId)
            primary = ids.isEmpty() ? std::nullopt : std::optional<QString>(ids.last());
    } else {
        ids.append(componentId);
        primary = componentId;
    }
    // The given page becomes the selected page, so toggling on another page switches pages while
    // the set keeps its earlier ids.
    apply(pageId, primary, ids);
}

void SelectionController::clearComponent()
{
    // The set is emptied too, not only the primary.
    apply(m_pageId, std::nullopt, {});
}

void SelectionController::clearAll()
{
    apply(std::nullopt, std::nullopt, {});
}

void SelectionController::reconcile()
{
    // Only the primary is checked; stale ids in the set stay and are filtered out by
    // multiSelectedComponents.
    if (!selectedPage())
        clearAll();
    else if (m_componentId && !selectedComponent())
        clearComponent();
}

void SelectionController::apply(std::optional<QString> pageId, std::optional<QString> componentId,
                                QStringList ids)
{
    // Equal values return without a signal, so selecting the same item again wakes no listener.
    if (pageId == m_pageId && componentId == m_componentId && ids == m_componentIds)
        return;
    m_pageId = std::move(pageId);
    m_componentId = std::move(componentId);
    m_componentIds = std::move(ids);
    emit selectionChanged();
}

} // namespace orv
