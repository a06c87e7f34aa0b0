#pragma once

#include "editor/canvas/canvas_editing.h"
#include "editor/floating_panel.h"
#include "models/shared_records.h"

#include <QSizeF>

#include <functional>
#include <optional>

namespace orv {

class EditorCommands;

// What the quick actions remember for the component they are shown for: its geometry
// before "铺满画布" and before "页面居中", so that a second press restores exactly that.
class PanelBodyState
{
public:
    // The body is shown for this component: another id forgets both geometries.
    void follow(const QString &componentId);
    void reset();

    bool hasFillRestore() const { return m_fillRestore.has_value(); }
    bool hasCentreRestore() const { return m_centreRestore.has_value(); }

    // The geometry after the press for a component now at `g` on a page of `design`.
    ComponentGeometry fillPage(const ComponentGeometry &g, const QSizeF &design);
    ComponentGeometry center(const ComponentGeometry &g, const QSizeF &design);

private:
    QString m_componentId;
    std::optional<ComponentGeometry> m_fillRestore;
    std::optional<ComponentGeometry> m_centreRestore;
};

// One quick-action button.
struct QuickAction
{
    AppIconGlyph icon;
    QString tooltip;
};

// The column of one-tap actions in the canvas's top-right corner for the primary selected
// component: fill or centre on the page (a second press restores), show or hide, lock or
// unlock, top or bottom layer, duplicate and delete. Locked components are acted on too.
class QuickActionsPanel : public FloatingPanel
{
    Q_OBJECT
public:
    enum Button { fill, centre, visibility, lock, toTop, toBottom, duplicate, remove, buttonCount };

    QuickActionsPanel(CanvasEditing editing, EditorCommands &commands, QWidget *parent = nullptr);

    QToolButton *button(Button which) const { return m_buttons[which]; }
    const PanelBodyState &state() const { return m_state; }
    void refresh();

    void fillPage();
    void centerOnPage();
    void toggleVisible();
    void toggleLocked();
    void moveToEdge(bool top);

private:
    void run(const std::function<void()> &action);
    void updateGeometry(const ComponentGeometry &geometry);

    CanvasEditing m_editing;
    EditorCommands &m_commands;
    PanelBodyState m_state;
    QToolButton *m_buttons[buttonCount] = {};
};

} // namespace orv
