/*
 * Builds the floating row of alignment buttons from the static alignActions table and keeps the
 * row visible only while something is selected. Each button passes its action to
 * GeometryCommands::alignSelectedComponents through runGuarded, and project and selection changes
 * re-run refresh.
 */
#include "editor/alignment_panel.h"

#include "controllers/geometry_commands.h"
#include "controllers/project_controller.h"
#include "controllers/selection_controller.h"
#include "core/debug_print.h"
#include "core/ui/app_icons.h"

#include <QToolButton>

namespace orv {

const std::vector<AlignAction> &AlignmentPanel::alignActions()
{
    // A function-local static, built once; m_buttons follows its order.
    static const std::vector<AlignAction> actions{
        {AppIconGlyph::formatAlignLeft, QStringLiteral("左对齐"), ComponentAlignAction::left},
        {AppIconGlyph::formatAlignCenter, QStringLiteral("水平居中"), ComponentAlignAction::horizontalCenter},
        {AppIconGlyph::formatAlignRight, QStringLiteral("右对齐"), ComponentAlignAction::right},
        {AppIconGlyph::verticalAlignTop, QStringLiteral("顶对齐"), ComponentAlignAction::top},
        {AppIconGlyph::verticalAlignCenter, QStringLiteral("垂直居中"), ComponentAlignAction::verticalCenter},
        {AppIconGlyph::verticalAlignBottom, QStringLiteral("底对齐"), ComponentAlignAction::bottom},
        {AppIconGlyph::filterCenterFocus, QStringLiteral("全局居中"), ComponentAlignAction::centerBoth},
    };
    return actions;
}

AlignmentPanel::AlignmentPanel(ProjectController &projects, SelectionController &selection,
                               GeometryCommands &geometry, QWidget *parent)
    : FloatingPanel(QStringLiteral("alignmentPanel"), Qt::Horizontal, parent), m_selection(selection)
{
    const auto &actions = alignActions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        // Gaps before indices 3 and 6 split the row into the horizontal three, the vertical three
        // and the centre-both button.
        if (i == 3 || i == 6)
            addGap(6);
        QToolButton *button = addButton(actions[i].icon, actions[i].tooltip);
        const ComponentAlignAction action = actions[i].action;
        // geometry is captured by reference, so it must outlive the panel; action is copied for
        // each button.
        connect(button, &QToolButton::clicked, this, [&geometry, action] {
            runGuarded(QStringLiteral("对齐失败: "), [&] { geometry.alignSelectedComponents(action); });
        });
        m_buttons.push_back(button);
    }
    connect(&projects, &ProjectController::projectChanged, this, [this] { refresh(); });
    connect(&selection, &SelectionController::selectionChanged, this, [this] { refresh(); });
    refresh();
}

QToolButton *AlignmentPanel::button(ComponentAlignAction action) const
{
    const auto &actions = alignActions();
    // m_buttons was filled in table order, so the table index finds the button; an action missing
    // from the table gives nullptr.
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i].action == action)
            return m_buttons[i];
    }
    return nullptr;
}

void AlignmentPanel::refresh()
{
    // Shown with a primary component or a non-empty multi-selection, hidden otherwise.
    setShown(m_selection.selectedComponent() || !m_selection.multiSelectedComponents().empty());
}

} // namespace orv
