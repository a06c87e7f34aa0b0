#pragma once

#include "controllers/hooks/page_selection_hook.h"
#include "models/base_component.h"

#include <QObject>
#include <QStringList>

#include <optional>
#include <vector>

namespace orv {

class PageModel;
class ProjectController;
using PagePtr = std::shared_ptr<const PageModel>;

// What the operator has selected in the editor: one page and, on it, a primary component
// and a set of selected components. Only ids are kept; pages and components are looked up
// in the current program on every read, so the readers always follow the latest program.
// The set may keep ids of other pages (it survives a page change); readers filter it by
// the selected page.
class SelectionController : public QObject, public PageSelectionHook
{
    Q_OBJECT

public:
    explicit SelectionController(ProjectController &projects, QObject *parent = nullptr);

    const std::optional<QString> &selectedPageId() const { return m_pageId; }
    const std::optional<QString> &selectedComponentId() const { return m_componentId; }
    // In the order the ids were selected.
    const QStringList &selectedComponentIds() const { return m_componentIds; }

    // The selected page of the current program; null when none is selected or it is gone.
    PagePtr selectedPage() const;
    // The primary component on the selected page; null when an id is missing or it is gone.
    ComponentPtr selectedComponent() const;
    // The selected components of the selected page, by zIndex (list order for equal values).
    std::vector<ComponentPtr> multiSelectedComponents() const;

    // An existing page becomes selected and the primary component is cleared; the set is
    // kept. An unknown id changes nothing.
    void selectPage(const QString &pageId) override;
    // The component, when it is on that page, becomes the only selected one.
    void selectComponent(const QString &pageId, const QString &componentId);
    // Adds the component (as the primary) or removes it; removing the primary makes the
    // last remaining id the primary. Ignored when the component is not on that page.
    void toggleSelectComponent(const QString &pageId, const QString &componentId);
    // Keeps the page.
    void clearComponent();
    void clearAll();
    // After the whole program was replaced: drops a selection whose page or primary
    // component no longer exists.
    void reconcile();

signals:
    // Any of the three ids changed.
    void selectionChanged();

private:
    void apply(std::optional<QString> pageId, std::optional<QString> componentId, QStringList ids);

    ProjectController &m_projects;
    std::optional<QString> m_pageId;
    std::optional<QString> m_componentId;
    QStringList m_componentIds;
};

} // namespace orv
