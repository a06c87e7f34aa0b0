#pragma once

#include "editor/property/property_fields.h"
#include "editor/property/specific_property_form.h"

#include <QWidget>

namespace orv {

class GeometryCommands;
class ProjectController;
class SelectionController;

// What the property panel and its forms work with; everything lives as long as the editor.
struct PropertyPanelServices
{
    ProjectController &projects;
    SelectionController &selection;
    EditorController &editor;
    GeometryCommands &geometry;
    PropertyController &properties;
    // Null: the forms cannot import files.
    AssetRepository *assets = nullptr;

    PropertyFormContext formContext() const { return {properties, editor, assets}; }
};

// The "外观" tab: name, geometry for the editor's orientation, opacity, visibility, lock
// and animation of the selected component. Its controls are made once and refreshed in
// place; the writes read the component shown at the time of the write, never the one a
// control was made from.
class CommonPropertyForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kMinimumSide = 24;
    static constexpr double kFullTurn = 6.283185307179586;

    CommonPropertyForm(PropertyPanelServices services, ComponentPtr component, QWidget *parent = nullptr);

    void setComponent(ComponentPtr component);
    PropertyGroup *group() const { return m_group; }
    // The control under its caption ("X", "宽度", "透明度", ...); null when there is none.
    QWidget *control(const QString &label) const;

private:
    void refresh();
    // The geometry shown: portrait when the editor is in portrait and the component has one.
    ComponentGeometry shownGeometry() const;
    void writeGeometry(const std::function<void(ComponentGeometry &)> &change);
    void writeCommon(const CommonPropertyChanges &changes);
    // The component shown: a field committing as the selection moves on writes where it was typed.
    PropertyTarget target() const;

    PropertyPanelServices m_services;
    ComponentPtr m_component;
    PropertyGroup *m_group = nullptr;
    QList<QPair<QString, RefreshedControl>> m_controls;
    int m_made = 0;
};

// The "事件" tab of tappable components: the tap action and its target page.
class ComponentActionForm : public QWidget
{
    Q_OBJECT
public:
    ComponentActionForm(PropertyPanelServices services, ComponentPtr component, QWidget *parent = nullptr);

    // Whether the component has a tap action (clock, text, image, button, art text).
    static bool hasAction(const BaseComponent &component);

    void setComponent(ComponentPtr component);
    PropertyDropdown *typeField() const;
    // Null unless the action goes to a page and the program has pages.
    PropertyDropdown *targetField() const;

    // Picks the action type; going to a page while the stored target names no page also
    // stores the first page, so the button goes where the form shows.
    void pickType(const QString &type);
    void pickTarget(const QString &pageId);

private:
    void refresh();

    PropertyPanelServices m_services;
    ComponentPtr m_component;
    PropertyGroup *m_group = nullptr;
    RefreshedControl m_type;
    RefreshedControl m_target;
    int m_made = 0;
};

} // namespace orv
