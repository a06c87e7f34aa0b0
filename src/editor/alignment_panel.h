#pragma once

#include "controllers/component_align_action.h"
#include "editor/floating_panel.h"

#include <vector>

namespace orv {

class GeometryCommands;
class ProjectController;
class SelectionController;

// One alignment button.
struct AlignAction
{
    AppIconGlyph icon;
    QString tooltip;
    ComponentAlignAction action;
};

// The row of alignment buttons in the canvas's top-left corner: aligns the selected
// components to the page (one selected) or to their common bounding box (several). Shown
// while a primary component or any selected component of the selected page exists.
class AlignmentPanel : public FloatingPanel
{
    Q_OBJECT
public:
    static const std::vector<AlignAction> &alignActions();

    AlignmentPanel(ProjectController &projects, SelectionController &selection, GeometryCommands &geometry,
                   QWidget *parent = nullptr);

    QToolButton *button(ComponentAlignAction action) const;
    void refresh();

private:
    SelectionController &m_selection;
    std::vector<QToolButton *> m_buttons;
};

} // namespace orv
