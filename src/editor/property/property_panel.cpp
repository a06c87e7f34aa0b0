/*
 * Shows the property panel: a stack holding the page form, plus a tab set for the current
 * component that is created on demand. `PropertyPanel::refresh` runs on each selection, project or
 * orientation change and asks the property service for the component. With no component, it
 * discards the tabs and shows the page form. Otherwise it creates the tabs or hands them the new
 * snapshot, and the tabs rebuild only when `keyOf` changes.
 */
#include "editor/property/property_panel.h"

#include "controllers/geometry_commands.h"
#include "controllers/project_controller.h"
#include "controllers/selection_controller.h"
#include "editor/property/page_property_form.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orv {

namespace {

// A scrolling list holding one form, with the panel's margins.
QScrollArea *scrolling(QWidget *form)
{
    auto *scroll = new QScrollArea;
    // The resizable body is laid out to the viewport's width, and horizontal scrolling is off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 8, 12, 8);
    column->addWidget(form);
    // The stretch keeps the form at the top when it is shorter than the view.
    column->addStretch(1);
    scroll->setWidget(body);
    return scroll;
}

QString keyOf(const BaseComponent &component)
{
    // The suffix is the tab count: "c7-3" with an action tab and "c7-2" without. Gaining or losing
    // the action tab therefore changes the key and forces a rebuild.
    return component.id + u'-' + QString::number(ComponentActionForm::hasAction(component) ? 3 : 2);
}

} // namespace

// ---- Tabs ----

ComponentPropertyTabs::ComponentPropertyTabs(PropertyPanelServices services, ComponentPtr component, QWidget *parent)
    : QTabWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("componentPropertyTabs"));
    setDocumentMode(true);
    setComponent(std::move(component));
}

void ComponentPropertyTabs::build(const ComponentPtr &component)
{
    // removeTab leaves the page widget alive, so each old page is deleted here explicitly.
    while (count() > 0) {
        QWidget *page = widget(0);
        removeTab(0);
        delete page;
    }
    m_specific = new SpecificPropertyForm(m_services.formContext(), component);
    m_common = new CommonPropertyForm(m_services, component);
    // The action form exists only when hasAction holds, matching the count encoded in the key.
    m_action = ComponentActionForm::hasAction(*component) ? new ComponentActionForm(m_services, component) : nullptr;
    addTab(scrolling(m_specific), QStringLiteral("组件"));
    addTab(scrolling(m_common), QStringLiteral("外观"));
    if (m_action)
        addTab(scrolling(m_action), QStringLiteral("事件"));
    setCurrentIndex(0);
}

void ComponentPropertyTabs::setComponent(ComponentPtr component)
{
    // A null component leaves the current tabs as they are.
    if (!component)
        return;
    const QString key = keyOf(*component);
    // The tabs are also built when no forms exist yet.
    if (key != m_key || !m_specific) {
        m_key = key;
        build(component);
        return;
    }
    // Same id and tab count: each form takes the new snapshot in place, and the open tab stays.
    m_specific->setComponent(component);
    m_common->setComponent(component);
    if (m_action)
        m_action->setComponent(component);
}

// ---- Panel ----

PropertyPanel::PropertyPanel(PropertyPanelServices services, QWidget *parent)
    : EditorSection(QStringLiteral("属性"), new QStackedWidget, {}, false, parent), m_services(services)
{
    setObjectName(QStringLiteral("propertyPanel"));
    // The cast relies on content() being the QStackedWidget passed to the base constructor.
    m_stack = static_cast<QStackedWidget *>(content());
    m_pageForm = new PagePropertyForm(m_services);
    m_pageScroll = scrolling(m_pageForm);
    m_stack->addWidget(m_pageScroll);
    // Runs once before the connections, so the panel matches the current selection from the start.
    refresh();
    connect(&m_services.selection, &SelectionController::selectionChanged, this, [this] { refresh(); });
    connect(&m_services.projects, &ProjectController::projectChanged, this, [this] { refresh(); });
    connect(&m_services.geometry, &GeometryCommands::orientationChanged, this, [this] { refresh(); });
}

ComponentPropertyTabs *PropertyPanel::tabs() const
{
    // Returns the tabs only while they are the visible page of the stack.
    return m_stack->currentWidget() == m_tabs ? m_tabs : nullptr;
}

void PropertyPanel::refresh()
{
    ComponentPtr component = m_services.properties.component();
    if (!component) {
        // Selecting a component again opens its first tab.
        if (m_tabs) {
            m_stack->removeWidget(m_tabs);
            // deleteLater defers destruction to the event loop, so tabs whose own code led to this
            // refresh are not destroyed while that code is still running.
            m_tabs->deleteLater();
            m_tabs = nullptr;
        }
        m_pageForm->refresh();
        m_stack->setCurrentWidget(m_pageScroll);
        return;
    }
    if (!m_tabs) {
        m_tabs = new ComponentPropertyTabs(m_services, component);
        m_stack->addWidget(m_tabs);
    } else {
        // Existing tabs decide for themselves, through their key, whether the new component needs
        // a rebuild.
        m_tabs->setComponent(component);
    }
    m_stack->setCurrentWidget(m_tabs);
}

} // namespace orv
