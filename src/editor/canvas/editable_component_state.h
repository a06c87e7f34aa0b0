#pragma once

#include "core/utils/geometry_snapper.h"
#include "editor/canvas/canvas_editing.h"
#include "models/base_component.h"

#include <QPointF>

#include <optional>
#include <vector>

namespace orv {

// The gestures of one component on the canvas: selection on a press, move and pinch
// (one scale gesture), resize by the handle. Each gesture snaps to the page and the other
// components, keeps the component inside the page, shows the snap guides while it runs,
// writes the geometry for the canvas orientation through the property controller and
// forms one undo step. Movements arrive along the component's own axes (as its item sees
// them) and are turned into page axes by its rotation.
//
// Every end of a gesture closes the history batch and clears the guides; ending a gesture
// that is not running does nothing.
class EditableComponentState
{
public:
    EditableComponentState(CanvasEditing editing, ComponentPtr component);
    ~EditableComponentState();

    EditableComponentState(const EditableComponentState &) = delete;
    EditableComponentState &operator=(const EditableComponentState &) = delete;

    // The component's latest value.
    void setComponent(ComponentPtr component);
    const ComponentPtr &component() const { return m_component; }
    // Its geometry for the canvas orientation.
    ComponentGeometry geometry() const;

    // A press on the body: with Ctrl the component's selection toggles, else it becomes
    // the only selected one. Also for a locked component.
    void select(bool ctrl);

    void onScaleStart(bool ctrl);
    // `focalDelta`: the focal point's movement since the last update, along the
    // component's axes; `scale`: relative to the start of the gesture.
    void onScaleUpdate(const QPointF &focalDelta, double scale);
    void onScaleEnd();

    void onResizeStart(bool ctrl);
    void onResizeUpdate(const QPointF &delta);
    void onResizeEnd();

    bool isMoving() const { return m_move.start.has_value(); }
    bool isResizing() const { return m_resize.start.has_value(); }
    // Ends whatever gesture runs (a lost grab, a cancelled touch, the item going away).
    void endGesture();

    // The snap targets: the other unlocked components of the selected page, hidden ones
    // included, at their geometry for the canvas orientation.
    std::vector<ComponentGeometry> otherGeometries() const;
    // (dx, dy) turned by theta: along the component's axes into page axes.
    static QPointF rotateDelta(const QPointF &delta, double theta);

private:
    // A running move or resize: the geometry at its start and the pointer's movement since,
    // in page axes.
    struct Gesture
    {
        std::optional<ComponentGeometry> start;
        QPointF delta;
    };

    // Opens the history batch and notes the start; nothing for a locked component.
    void begin(Gesture &gesture);
    // Adds the movement (along the component's axes); the start geometry, or null when the
    // gesture does not run.
    const ComponentGeometry *advance(Gesture &gesture, const QPointF &delta);
    // Closes the batch and clears the guides when the gesture ran.
    void end(Gesture &gesture);
    // Clamps, writes and marks; guides go to the editor first.
    void apply(const ComponentGeometry &snapped, const std::vector<SnapGuide> &guides);
    void finish();

    CanvasEditing m_editing;
    ComponentPtr m_component;
    Gesture m_move;
    Gesture m_resize;
};

} // namespace orv
