#pragma once

#include "editor/canvas/editable_component_state.h"
#include "editor/canvas/scale_tracker.h"

#include <QColor>
#include <QGraphicsObject>

namespace orv {

class ComponentView;
class ResizeHandle;

// One component on the canvas, over its content item (a sibling just above it, placed and
// turned the same way): the selection frame, the lock mark and the resize handle, and the
// input that selects, moves, pinches and resizes the component. A press on it is taken
// here, so the canvas pans only where no component lies.
class EditableComponent : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr double kFrameWidth = 3;
    static constexpr double kLockSize = 18;
    static constexpr double kLockInset = 6;

    EditableComponent(CanvasEditing editing, ComponentPtr component, QColor frameColor,
                      QGraphicsItem *parent = nullptr);
    ~EditableComponent() override;

    // Follows the component's latest value and its content item's placement.
    void follow(const ComponentPtr &component, const ComponentView &content, bool selected);
    void setSelected(bool selected);
    bool isSelectedOnCanvas() const { return m_selected; }
    EditableComponentState &state() { return m_state; }
    ResizeHandle *handle() const { return m_handle; }
    // Ends a running gesture (the window was left, the canvas goes away).
    void endGesture();

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    bool sceneEvent(QEvent *event) override;

private:
    void trackerStep(const QList<QPointF> &scenePoints);

    EditableComponentState m_state;
    ScaleTracker m_tracker;
    QSizeF m_size;
    QColor m_frameColor;
    bool m_selected = false;
    bool m_touching = false;
    ResizeHandle *m_handle = nullptr;
};

// The handle at the bottom-right corner of an unlocked component: a one-pointer drag
// resizes it. Drawn at full strength whatever the component's opacity.
class ResizeHandle : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr double kDiameter = 26;
    static constexpr double kIconSize = 16;

    explicit ResizeHandle(EditableComponentState &state, QGraphicsItem *parent);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    bool sceneEvent(QEvent *event) override;

private:
    EditableComponentState &m_state;
};

} // namespace orv
