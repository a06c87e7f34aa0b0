/*
 * A vertical floating panel of eight buttons that act on the selected component: fill the page,
 * centre on it, hide or show, lock or unlock, move to the top or bottom layer, duplicate and
 * delete. PanelBodyState keeps, for the component being followed, the geometry before a fill and
 * before a centring, so a second press restores it; following another id drops both. Each click
 * goes through run, which guards the action and then calls refresh. refresh also runs on project,
 * selection and orientation changes; it hides the panel when nothing is selected and otherwise
 * swaps the tooltips and icons. Geometry changes are clamped to the design size and written for
 * the current orientation.
 */
#include "editor/quick_actions_panel.h"

#include "controllers/editor_commands.h"
#include "controllers/editor_controller.h"
#include "controllers/geometry_commands.h"
#include "controllers/project_controller.h"
#include "controllers/property_controller.h"
#include "controllers/selection_controller.h"
#include "core/debug_print.h"
#include "core/ui/app_icons.h"
#include "core/utils/screen_adapter.h"
#include "models/page_model.h"

#include <QToolButton>

namespace orv {

// ---- PanelBodyState ----

void PanelBodyState::follow(const QString &componentId)
{
    // Following the same id keeps the pending restores; a new id clears them first, so a saved
    // geometry never lands on another component.
    if (componentId == m_componentId)
        return;
    reset();
    m_componentId = componentId;
}

void PanelBodyState::reset()
{
    m_componentId.clear();
    m_fillRestore.reset();
    m_centreRestore.reset();
}

ComponentGeometry PanelBodyState::fillPage(const ComponentGeometry &g, const QSizeF &design)
{
    // Works as a toggle. With a saved geometry, this call returns it and forgets it; otherwise it
    // saves g and returns the full page, with rotation at 0. For example, a 1920×1080 design gives
    // x=0, y=0, width 1920 and height 1080.
    if (m_fillRestore) {
        const ComponentGeometry restored = *m_fillRestore;
        m_fillRestore.reset();
        return restored;
    }
    m_fillRestore = g;
    ComponentGeometry filled;
    filled.x = 0;
    filled.y = 0;
    filled.width = design.width();
    filled.height = design.height();
    filled.rotation = 0;
    return filled;
}

ComponentGeometry PanelBodyState::center(const ComponentGeometry &g, const QSizeF &design)
{
    // Also a toggle, with a restore separate from the fill one; size and rotation are kept. For
    // example, a 400×200 component on a 1920×1080 design goes to x=760, y=440.
    if (m_centreRestore) {
        const ComponentGeometry restored = *m_centreRestore;
        m_centreRestore.reset();
        return restored;
    }
    m_centreRestore = g;
    ComponentGeometry centred = g;
    centred.x = (design.width() - g.width) / 2;
    centred.y = (design.height() - g.height) / 2;
    return centred;
}

// ---- QuickActionsPanel ----

QuickActionsPanel::QuickActionsPanel(CanvasEditing editing, EditorCommands &commands, QWidget *parent)
    : FloatingPanel(QStringLiteral("quickActionsPanel"), Qt::Vertical, parent), m_editing(editing),
      m_commands(commands)
{
    // Button i gets initial[i], while the connects and refresh reach buttons by fill, centre,
    // visibility and so on, so this order must match those indices.
    const QuickAction initial[buttonCount] = {
        {AppIconGlyph::fullscreen, QStringLiteral("铺满画布")},
        {AppIconGlyph::centerFocusStrong, QStringLiteral("页面居中")},
        {AppIconGlyph::visibility, QStringLiteral("隐藏组件")},
        {AppIconGlyph::lock, QStringLiteral("锁定")},
        {AppIconGlyph::flipToFront, QStringLiteral("图层置顶")},
        {AppIconGlyph::flipToBack, QStringLiteral("图层置底")},
        {AppIconGlyph::contentCopy, QStringLiteral("复制组件")},
        {AppIconGlyph::trashCan, QStringLiteral("删除组件")},
    };
    for (int i = 0; i < buttonCount; ++i)
        m_buttons[i] = addButton(initial[i].icon, initial[i].tooltip);

    // Every action runs through run, so the panel refreshes after each one and a restore's tooltip
    // and icon show up right after the press.
    connect(m_buttons[fill], &QToolButton::clicked, this, [this] { run([this] { fillPage(); }); });
    connect(m_buttons[centre], &QToolButton::clicked, this, [this] { run([this] { centerOnPage(); }); });
    connect(m_buttons[visibility], &QToolButton::clicked, this, [this] { run([this] { toggleVisible(); }); });
    connect(m_buttons[lock], &QToolButton::clicked, this, [this] { run([this] { toggleLocked(); }); });
    connect(m_buttons[toTop], &QToolButton::clicked, this, [this] { run([this] { moveToEdge(true); }); });
    connect(m_buttons[toBottom], &QToolButton::clicked, this, [this] { run([this] { moveToEdge(false); }); });
    connect(m_buttons[duplicate], &QToolButton::clicked, this,
            [this] { run([this] { m_commands.duplicateSelectedComponent(); }); });
    connect(m_buttons[remove], &QToolButton::clicked, this,
            [this] { run([this] { m_commands.deleteSelectedComponents(); }); });

    // A new project, a change of selection or an orientation switch can each change which
    // component the panel follows or how it looks, so each one refreshes the panel.
    connect(&m_editing.projects, &ProjectController::projectChanged, this, [this] { refresh(); });
    connect(&m_editing.selection, &SelectionController::selectionChanged, this, [this] { refresh(); });
    connect(&m_editing.geometry, &GeometryCommands::orientationChanged, this, [this] { refresh(); });
    refresh();
}

void QuickActionsPanel::run(const std::function<void()> &action)
{
    runGuarded(QStringLiteral("快捷操作失败: "), action);
    refresh();
}

void QuickActionsPanel::refresh()
{
    const ComponentPtr component = m_editing.selection.selectedComponent();
    if (!component) {
        // Having no selection drops the restores, so selecting the same component later starts
        // with fresh fill and centre presses.
        m_state.reset();
        setShown(false);
        return;
    }
    m_state.follow(component->id);
    m_buttons[fill]->setToolTip(m_state.hasFillRestore() ? QStringLiteral("恢复原尺寸") : QStringLiteral("铺满画布"));
    m_buttons[fill]->setIcon(appIcon(m_state.hasFillRestore() ? AppIconGlyph::fullscreenExit : AppIconGlyph::fullscreen));
    m_buttons[centre]->setToolTip(m_state.hasCentreRestore() ? QStringLiteral("恢复原位置")
                                                             : QStringLiteral("页面居中"));
    m_buttons[visibility]->setToolTip(component->visible ? QStringLiteral("隐藏组件") : QStringLiteral("显示组件"));
    m_buttons[visibility]->setIcon(
        appIcon(component->visible ? AppIconGlyph::visibility : AppIconGlyph::visibilityOff));
    m_buttons[lock]->setToolTip(component->locked ? QStringLiteral("解锁") : QStringLiteral("锁定"));
    m_buttons[lock]->setIcon(appIcon(component->locked ? AppIconGlyph::lockOpen : AppIconGlyph::lock));
    // The accessible names are copied after the tooltips are set, so they always match the current
    // state.
    for (QToolButton *button : m_buttons)
        button->setAccessibleName(button->toolTip());
    setShown(true);
}

void QuickActionsPanel::updateGeometry(const ComponentGeometry &geometry)
{
    // The geometry is clamped to the design size before it is written for the current orientation;
    // markChanged runs only when the write reports a change.
    const ComponentGeometry clamped = ScreenAdapter::constrainGeometry(m_editing.designSize(), geometry);
    if (m_editing.properties.updateGeometryForOrientation(clamped, m_editing.orientation()))
        m_editing.editor.markChanged();
}

void QuickActionsPanel::fillPage()
{
    const ComponentPtr component = m_editing.selection.selectedComponent();
    if (!component)
        return;
    // follow runs here as well, because the selection may have moved since the last refresh, and a
    // stale restore must not apply to the newly selected component.
    m_state.follow(component->id);
    updateGeometry(m_state.fillPage(component->geometryFor(m_editing.orientation()), m_editing.designSize()));
}

void QuickActionsPanel::centerOnPage()
{
    const ComponentPtr component = m_editing.selection.selectedComponent();
    if (!component)
        return;
    m_state.follow(component->id);
    updateGeometry(m_state.center(component->geometryFor(m_editing.orientation()), m_editing.designSize()));
}

void QuickActionsPanel::toggleVisible()
{
    const ComponentPtr component = m_editing.selection.selectedComponent();
    if (!component)
        return;
    // Visibility is written as a plain "visible" patch, while the lock below goes through
    // updateCommon; in both cases markChanged needs a reported change.
    Json patch = Json::object();
    patch["visible"] = !component->visible;
    if (m_editing.properties.patchComponent(patch))
        m_editing.editor.markChanged();
}

void QuickActionsPanel::toggleLocked()
{
    const ComponentPtr component = m_editing.selection.selectedComponent();
    if (!component)
        return;
    if (m_editing.properties.updateCommon({.locked = !component->locked}))
        m_editing.editor.markChanged();
}

void QuickActionsPanel::moveToEdge(bool top)
{
    const PagePtr page = m_editing.selection.selectedPage();
    if (!page || page->components.empty())
        return;
    // The top maps to the last index and the bottom to 0; for example, a page with five components
    // moves the selection to index 4 or 0. A page without components, or no page, does nothing.
    m_commands.moveSelectedLayerTo(top ? int(page->components.size()) - 1 : 0);
}

} // namespace orv
