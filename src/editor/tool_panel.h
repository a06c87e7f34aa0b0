#pragma once

// moc reads the platform names of the definition header as predefined macros.
#ifndef Q_MOC_RUN
#include "widgets/component_system/component_definition.h"
#endif

#include <QAbstractButton>
#include <QWidget>

#include <vector>

namespace orv {

class ComponentRegistry;
class EditorCommands;
class EditorSection;
class SelectionController;

// One tile of the tool panel: the definition's icon over its label, on a rounded tile.
class ToolButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kHeight = 72;

    explicit ToolButton(ComponentDefinition definition, QWidget *parent = nullptr);
    const ComponentDefinition &definition() const { return m_definition; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ComponentDefinition m_definition;
};

// The component palette on the left of the editor: the registry's offered definitions in
// groups by category, two tiles a row. A tap adds a new component of that type to the
// selected page.
class ToolPanel : public QWidget
{
    Q_OBJECT
public:
    struct Group
    {
        QString category;
        std::vector<ComponentDefinition> definitions;
    };

    // The fixed order of the categories; others follow, sorted by their text.
    static const QStringList &categoryOrder();
    // The definitions grouped by category (registration order inside a group), the groups
    // in the fixed order.
    static std::vector<Group> groupDefinitions(const std::vector<ComponentDefinition> &definitions);

    ToolPanel(const ComponentRegistry &registry, SelectionController &selection,
              EditorCommands &commands, QWidget *parent = nullptr);

    // A new component of the definition's type on the selected page, above everything on
    // it, selected alone. False without a selected page or when it was refused.
    bool addComponent(const ComponentDefinition &definition);

    EditorSection *section() const { return m_section; }
    const std::vector<Group> &groups() const { return m_groups; }
    QList<ToolButton *> buttons() const;

private:
    const ComponentRegistry &m_registry;
    SelectionController &m_selection;
    EditorCommands &m_commands;
    std::vector<Group> m_groups;
    EditorSection *m_section = nullptr;
};

} // namespace orv
