/*
 * Carries out one component's move/pinch and resize gestures against the editor's controllers. A
 * gesture opens a history batch and stores the start geometry. Each update adds the pointer
 * movement, turned into page axes, builds a candidate from the start plus the summed movement,
 * snaps it, clamps it and writes it. The end closes the batch and clears the guides. Because every
 * update is rebuilt from the start rather than from the last written value, snapping in one step
 * does not carry into the next.
 */
#include "editor/canvas/editable_component_state.h"

#include "controllers/editor_controller.h"
#include "controllers/geometry_commands.h"
#include "controllers/property_controller.h"
#include "controllers/selection_controller.h"
#include "core/utils/geometry_snapper.h"
#include "core/utils/screen_adapter.h"
#include "models/page_model.h"

#include <cmath>

namespace orv {

EditableComponentState::EditableComponentState(CanvasEditing editing, ComponentPtr component)
    : m_editing(editing), m_component(std::move(component))
{
}

EditableComponentState::~EditableComponentState()
{
    endGesture();
}

void EditableComponentState::setComponent(ComponentPtr component)
{
    // A null argument is ignored and the previous component is kept.
    if (component)
        m_component = std::move(component);
}

ComponentGeometry EditableComponentState::geometry() const
{
    return m_component->geometryFor(m_editing.orientation());
}

QPointF EditableComponentState::rotateDelta(const QPointF &delta, double theta)
{
    if (theta == 0)
        return delta;
    // A standard 2D rotation, with theta taken as radians by std::cos: at π/2 a movement of (10,
    // 0) becomes (0, 10).
    const double c = std::cos(theta), s = std::sin(theta);
    return {delta.x() * c - delta.y() * s, delta.x() * s + delta.y() * c};
}

void EditableComponentState::select(bool ctrl)
{
    if (ctrl)
        m_editing.selection.toggleSelectComponent(m_component->pageId, m_component->id);
    else
        m_editing.selection.selectComponent(m_component->pageId, m_component->id);
}

std::vector<ComponentGeometry> EditableComponentState::otherGeometries() const
{
    std::vector<ComponentGeometry> others;
    const PagePtr page = m_editing.selection.selectedPage();
    // Without a selected page there is nothing to snap to.
    if (!page)
        return others;
    const DesignOrientation orientation = m_editing.orientation();
    others.reserve(page->components.size());
    for (const ComponentPtr &other : page->components) {
        // The component itself and locked components are left out.
        if (other->id != m_component->id && !other->locked)
            others.push_back(other->geometryFor(orientation));
    }
    return others;
}

void EditableComponentState::begin(Gesture &gesture)
{
    // A locked component gets no batch; its start stays empty, so advance then rejects every
    // update.
    if (m_component->locked)
        return;
    // Every apply until the end lands in this batch, so the whole drag undoes as one step.
    m_editing.editor.beginHistoryBatch();
    gesture.start = geometry();
    gesture.delta = QPointF();
}

const ComponentGeometry *EditableComponentState::advance(Gesture &gesture, const QPointF &delta)
{
    // An empty start means begin never ran or end already ran, so the update is dropped.
    if (m_component->locked || !gesture.start)
        return nullptr;
    gesture.delta += rotateDelta(delta, gesture.start->rotation);
    return &*gesture.start;
}

void EditableComponentState::end(Gesture &gesture)
{
    if (!gesture.start)
        return;
    // Reset before finish, so a second end, such as endGesture after onScaleEnd, stops at the
    // check above and does not close the batch twice.
    gesture.start.reset();
    gesture.delta = QPointF();
    finish();
}

void EditableComponentState::onScaleStart(bool ctrl)
{
    if (m_component->locked)
        return;
    // With Ctrl the caller's toggle stands; without it the component becomes the only selected
    // one.
    if (!ctrl)
        select(false);
    begin(m_move);
}

void EditableComponentState::onScaleUpdate(const QPointF &focalDelta, double scale)
{
    const ComponentGeometry *start = advance(m_move, focalDelta);
    if (!start)
        return;
    ComponentGeometry candidate = *start;
    candidate.x = start->x + m_move.delta.x();
    candidate.y = start->y + m_move.delta.y();
    // Scale is relative to the start: a 100×50 component pinched to 1.5 proposes 150×75, and its
    // top-left stays where the movement puts it.
    candidate.width = start->width * scale;
    candidate.height = start->height * scale;
    const GeometrySnapResult snapped =
        GeometrySnapper::snap(m_editing.designSize(), candidate, otherGeometries());
    apply(snapped.geometry, snapped.guides);
}

void EditableComponentState::onScaleEnd()
{
    end(m_move);
}

void EditableComponentState::onResizeStart(bool ctrl)
{
    if (m_component->locked)
        return;
    select(ctrl);
    begin(m_resize);
}

void EditableComponentState::onResizeUpdate(const QPointF &delta)
{
    const ComponentGeometry *start = advance(m_resize, delta);
    if (!start)
        return;
    ComponentGeometry candidate = *start;
    // The summed movement adds straight to the size: 80 right and 20 down on a 200×100 start gives
    // 280×120.
    candidate.width = start->width + m_resize.delta.x();
    candidate.height = start->height + m_resize.delta.y();
    const GeometrySnapResult snapped =
        GeometrySnapper::snapResize(m_editing.designSize(), candidate, otherGeometries());
    apply(snapped.geometry, snapped.guides);
}

void EditableComponentState::onResizeEnd()
{
    end(m_resize);
}

void EditableComponentState::endGesture()
{
    onScaleEnd();
    onResizeEnd();
}

void EditableComponentState::apply(const ComponentGeometry &snapped, const std::vector<SnapGuide> &guides)
{
    m_editing.geometry.updateSnapGuides(guides);
    // Clamping comes after snapping, so the page bounds win over a snap.
    const ComponentGeometry clamped = ScreenAdapter::constrainGeometry(m_editing.designSize(), snapped);
    const PropertyTarget target{m_component->pageId, m_component->id, m_component->type()};
    // The editor is marked changed only when the controller reports that the geometry changed.
    if (m_editing.properties.updateGeometryForOrientation(clamped, m_editing.orientation(), target))
        m_editing.editor.markChanged();
}

void EditableComponentState::finish()
{
    m_editing.editor.endHistoryBatch();
    m_editing.geometry.clearSnapGuides();
}

} // namespace orv
