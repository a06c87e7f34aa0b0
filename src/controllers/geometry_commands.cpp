/*
 * Applies geometry edits for the orientation held in m_orientation: nudging and aligning the
 * multi-selection, and pulling components back into the design area when the orientation changes.
 * Each command builds copies with new geometry in the landscape or portrait slot, replaces them
 * through ProjectController in one call and calls markChanged only when something was replaced.
 * Canvas zoom and snap guides are kept here as view state that only emits signals and never marks
 * the program changed.
 */
#include "controllers/geometry_commands.h"

#include "controllers/editor_controller.h"
#include "controllers/project_controller.h"
#include "controllers/selection_controller.h"
#include "core/utils/screen_adapter.h"
#include "models/project_model.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

struct Box
{
    double x, y, width, height;
};

// The page for one component, else the bounding box of the unturned rectangles.
Box referenceBox(const std::vector<ComponentGeometry> &geometries, const QSizeF &design)
{
    // A lone component aligns to the page: a 100-wide box centred horizontally on a 1920-wide
    // design gets x = (1920 - 100) / 2 = 910.
    if (geometries.size() == 1)
        return {0, 0, design.width(), design.height()};
    // Starts from the first rectangle so no sentinel values are needed; boxes at x 10..60 and
    // 100..200 give a reference of x 10, width 190.
    double left = geometries.front().x, top = geometries.front().y;
    double right = left + geometries.front().width, bottom = top + geometries.front().height;
    for (const ComponentGeometry &g : geometries) {
        left = std::min(left, g.x);
        top = std::min(top, g.y);
        right = std::max(right, g.x + g.width);
        bottom = std::max(bottom, g.y + g.height);
    }
    return {left, top, right - left, bottom - top};
}

ComponentGeometry aligned(const ComponentGeometry &g, const Box &r, ComponentAlignAction action)
{
    ComponentGeometry out = g;
    // Both centres are computed up front; each action then writes only x, only y or both.
    const double centreX = r.x + (r.width - g.width) / 2;
    const double centreY = r.y + (r.height - g.height) / 2;
    switch (action) {
    case ComponentAlignAction::left: out.x = r.x; break;
    case ComponentAlignAction::horizontalCenter: out.x = centreX; break;
    // Right edge of the reference minus the width: reference x 10, width 190, box width 50 gives x
    // = 150.
    case ComponentAlignAction::right: out.x = r.x + r.width - g.width; break;
    case ComponentAlignAction::top: out.y = r.y; break;
    case ComponentAlignAction::verticalCenter: out.y = centreY; break;
    case ComponentAlignAction::bottom: out.y = r.y + r.height - g.height; break;
    case ComponentAlignAction::centerBoth:
        out.x = centreX;
        out.y = centreY;
        break;
    }
    return out;
}

bool samePlace(const ComponentGeometry &a, const ComponentGeometry &b)
{
    // Exact comparison, so any difference, however small, counts as a correction.
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

} // namespace

GeometryCommands::GeometryCommands(ProjectController &projects, SelectionController &selection,
                                   EditorController &editor, QObject *parent)
    : QObject(parent), m_projects(projects), m_selection(selection), m_editor(editor)
{
}

ComponentPtr GeometryCommands::withGeometry(const BaseComponent &component,
                                            DesignOrientation orientation,
                                            const ComponentGeometry &geometry)
{
    // The portrait orientation writes portraitGeometry, every other orientation the landscape
    // geometry.
    if (orientation == DesignOrientation::portrait)
        return component.copyWithCommon({.portraitGeometry = geometry});
    return component.copyWithCommon({.geometry = geometry});
}

bool GeometryCommands::apply(const std::vector<ComponentPtr> &changed)
{
    // Nothing is marked changed when the list is empty or ProjectController replaced nothing.
    if (changed.empty() || m_projects.replaceComponents(changed) == 0)
        return false;
    m_editor.markChanged();
    return true;
}

bool GeometryCommands::nudgeSelectedComponents(double dx, double dy)
{
    // Nudged geometry is not constrained to the design area; an empty selection ends in apply
    // returning false.
    const std::vector<ComponentPtr> selected = m_selection.multiSelectedComponents();
    std::vector<ComponentPtr> moved;
    moved.reserve(selected.size());
    for (const ComponentPtr &component : selected) {
        ComponentGeometry g = component->geometryFor(m_orientation);
        g.x += dx;
        g.y += dy;
        moved.push_back(withGeometry(*component, m_orientation, g));
    }
    return apply(moved);
}

bool GeometryCommands::alignSelectedComponents(ComponentAlignAction action)
{
    const std::vector<ComponentPtr> selected = m_selection.multiSelectedComponents();
    if (selected.empty())
        return false;
    const QSizeF design = ScreenAdapter::designSize(*m_projects.project(), m_orientation);
    std::vector<ComponentGeometry> before;
    before.reserve(selected.size());
    for (const ComponentPtr &component : selected)
        before.push_back(component->geometryFor(m_orientation));
    // Every target comes from the geometries as they were before the command.
    const Box reference = referenceBox(before, design);
    std::vector<ComponentPtr> moved;
    moved.reserve(selected.size());
    for (std::size_t i = 0; i < selected.size(); ++i) {
        // Each aligned box is constrained to the design area afterwards, so the result can differ
        // from the pure alignment.
        const ComponentGeometry kept =
            ScreenAdapter::constrainGeometry(design, aligned(before[i], reference, action));
        moved.push_back(withGeometry(*selected[i], m_orientation, kept));
    }
    return apply(moved);
}

void GeometryCommands::setOrientation(DesignOrientation orientation)
{
    if (orientation == m_orientation)
        return;
    // The orientation and its signal change even without a program; only components whose
    // constrained geometry differs are replaced.
    m_orientation = orientation;
    emit orientationChanged(orientation);
    const ProjectPtr program = m_projects.project();
    if (!program)
        return;
    const QSizeF design = ScreenAdapter::designSize(*program, orientation);
    std::vector<ComponentPtr> corrected;
    for (const PagePtr &page : program->pages) {
        for (const ComponentPtr &component : page->components) {
            const ComponentGeometry &g = component->geometryFor(orientation);
            const ComponentGeometry kept = ScreenAdapter::constrainGeometry(design, g);
            if (!samePlace(kept, g))
                corrected.push_back(withGeometry(*component, orientation, kept));
        }
    }
    // The corrections of one switch are one undo step.
    m_editor.beginHistoryBatch();
    // Skipping the replace call for an empty list leaves the batch empty, so endHistoryBatch
    // commits nothing.
    const int replaced = corrected.empty() ? 0 : m_projects.replaceComponents(corrected);
    m_editor.endHistoryBatch();
    // After endHistoryBatch has committed the step, the offer inside markChanged falls within the
    // fresh merge window and adds no second step.
    if (replaced > 0)
        m_editor.markChanged();
}

void GeometryCommands::setCanvasZoom(double zoom)
{
    // NaN would pass through clamp and compare unequal to every stored zoom, so it is dropped
    // before.
    if (std::isnan(zoom))
        return;
    const double clamped = std::clamp(zoom, kMinimumZoom, kMaximumZoom);
    if (clamped == m_canvasZoom)
        return;
    m_canvasZoom = clamped;
    emit canvasZoomChanged(clamped);
}

void GeometryCommands::updateSnapGuides(const std::vector<SnapGuide> &guides)
{
    // The whole list is compared, so repeating the same guides emits no signal.
    if (guides == m_snapGuides)
        return;
    m_snapGuides = guides;
    emit snapGuidesChanged();
}

void GeometryCommands::clearSnapGuides()
{
    updateSnapGuides({});
}

} // namespace orv
