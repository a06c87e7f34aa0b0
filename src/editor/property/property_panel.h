#pragma once

#include "editor/editor_section.h"
#include "editor/property/common_property_form.h"

#include <QTabWidget>

class QScrollArea;
class QStackedWidget;

namespace orv {

class PagePropertyForm;

// The selected component's tabs: "组件", "外观" and, for tappable types, "事件". The tabs
// are keyed by the component's id and their count: a new key builds them anew and opens
// "组件"; the same key refreshes the forms in place and keeps the open tab.
class ComponentPropertyTabs : public QTabWidget
{
    Q_OBJECT
public:
    ComponentPropertyTabs(PropertyPanelServices services, ComponentPtr component, QWidget *parent = nullptr);

    void setComponent(ComponentPtr component);
    QString key() const { return m_key; }
    SpecificPropertyForm *componentForm() const { return m_specific; }
    CommonPropertyForm *commonForm() const { return m_common; }
    // Null for components without a tap action.
    ComponentActionForm *actionForm() const { return m_action; }

private:
    void build(const ComponentPtr &component);

    PropertyPanelServices m_services;
    QString m_key;
    SpecificPropertyForm *m_specific = nullptr;
    CommonPropertyForm *m_common = nullptr;
    ComponentActionForm *m_action = nullptr;
};

// The editor's "属性" section: the page form while no component is selected, else the
// tabs of the primary selected component. Follows the selection, the program and the
// design orientation.
class PropertyPanel : public EditorSection
{
    Q_OBJECT
public:
    explicit PropertyPanel(PropertyPanelServices services, QWidget *parent = nullptr);

    // Shows the selection as it is now.
    void refresh();
    PagePropertyForm *pageForm() const { return m_pageForm; }
    // Null while no component is selected.
    ComponentPropertyTabs *tabs() const;

private:
    PropertyPanelServices m_services;
    QStackedWidget *m_stack = nullptr;
    QScrollArea *m_pageScroll = nullptr;
    PagePropertyForm *m_pageForm = nullptr;
    ComponentPropertyTabs *m_tabs = nullptr;
};

} // namespace orv
