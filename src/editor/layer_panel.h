#pragma once

#include "core/ui/app_icons.h"
#include "models/base_component.h"

#include <QFrame>
#include <QLabel>
#include <QHash>

#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;
class QToolButton;

namespace orv {

class EditorCommands;
class EditorController;
class EditorSection;
class ProjectController;
class PropertyController;
class ReorderableList;
class SelectionController;

// One header action of the layer panel.
struct LayerAction
{
    AppIconGlyph icon;
    QString tooltip;
    std::function<void()> callback;
};

// One row of the layer list: type icon, name, and the rename, visibility, lock buttons
// and the drag handle. Updated in place when its component changes.
class LayerRow : public QFrame
{
    Q_OBJECT
public:
    explicit LayerRow(QWidget *parent = nullptr);

    void setComponent(const ComponentPtr &component, bool selected);
    const ComponentPtr &component() const { return m_component; }
    bool isSelected() const { return m_selected; }

    QLabel *nameLabel() const { return m_name; }
    QToolButton *renameButton() const { return m_rename; }
    QToolButton *visibilityButton() const { return m_visibility; }
    QToolButton *lockButton() const { return m_lock; }
    QWidget *dragHandle() const { return m_handle; }

    std::function<void()> onTap;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateName();

    ComponentPtr m_component;
    bool m_selected = false;
    QWidget *m_body = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_name = nullptr;
    QToolButton *m_rename = nullptr;
    QToolButton *m_visibility = nullptr;
    QToolButton *m_lock = nullptr;
    QLabel *m_handle = nullptr;
};

// The layers of the selected page, top layer first, in the editor's right-hand column:
// a row selects, renames, shows or hides, locks or unlocks its component and can be
// dragged by its handle to another layer; the header moves, duplicates and deletes.
class LayerPanel : public QWidget
{
    Q_OBJECT
public:
    LayerPanel(ProjectController &projects, SelectionController &selection, EditorController &editor,
               EditorCommands &commands, PropertyController &properties, QWidget *parent = nullptr);

    // The layer index (0 the bottom) a drop of row `oldIndex` at `newIndex` (counted before
    // the row is taken out) moves the component to, for `count` rows listed top first;
    // none when the positions are outside the list.
    static std::optional<int> layerIndexForDrop(int count, int oldIndex, int newIndex);

    EditorSection *section() const { return m_section; }
    QList<QToolButton *> headerButtons() const { return m_headerButtons; }
    ReorderableList *list() const { return m_list; }
    // The rows shown, top layer first.
    QList<LayerRow *> rows() const;
    LayerRow *row(const QString &componentId) const;
    QLabel *emptyLabel() const;

    void reorderLayer(int oldIndex, int newIndex);
    void moveToEdge(bool top);
    void moveBy(int step);
    void renameComponent(ComponentPtr component);
    void toggleVisible(ComponentPtr component);
    void toggleLocked(ComponentPtr component);
    // Brings the rows up to date now.
    void refresh();

private:
    // Brings the rows up to date when control returns to the event loop.
    void scheduleRefresh();
    void flushRefresh() const;
    void selectAlone(ComponentPtr component);
    LayerRow *makeRow();

    ProjectController &m_projects;
    SelectionController &m_selection;
    EditorController &m_editor;
    EditorCommands &m_commands;
    PropertyController &m_properties;
    EditorSection *m_section = nullptr;
    QList<QToolButton *> m_headerButtons;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_empty = nullptr;
    ReorderableList *m_list = nullptr;
    QHash<QString, LayerRow *> m_rows;
    // Hidden rows kept for reuse.
    QList<LayerRow *> m_spareRows;
    bool m_refreshPending = false;
};

} // namespace orv
