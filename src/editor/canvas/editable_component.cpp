/*
 * Turns mouse and touch input on one component's overlay item into the gestures of its
 * EditableComponentState, and draws the selection frame and the lock mark. A press or touch begin
 * selects the component, starts the ScaleTracker with the pointer positions and opens the move
 * gesture. Each later move feeds the tracker, and its focal movement is mapped into the item's own
 * axes before it reaches the state. A release, a touch end or a lost grab ends the gesture. While
 * a touch runs, m_touching keeps mouse events away from the tracker, so the two inputs never feed
 * it at once. ResizeHandle is a child item that shares the same state by reference and drives the
 * resize gesture on its own.
 */
#include "editor/canvas/editable_component.h"

#include "core/ui/app_icons.h"
#include "widgets/component_system/component_view.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QTouchEvent>

namespace orv {

namespace {

bool ctrlHeld(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(Qt::ControlModifier);
}

// Only the touch points still down are kept; a point being lifted is left out, so the tracker sees
// just the fingers that stay.
QList<QPointF> scenePointsOf(const QTouchEvent &event)
{
    QList<QPointF> points;
    for (const QEventPoint &point : event.points()) {
        if (point.state() != QEventPoint::Released)
            points.append(point.scenePosition());
    }
    return points;
}

} // namespace

EditableComponent::EditableComponent(CanvasEditing editing, ComponentPtr component, QColor frameColor,
                                     QGraphicsItem *parent)
    : QGraphicsObject(parent), m_state(editing, std::move(component)), m_frameColor(frameColor)
{
    // Other buttons are not accepted here, so they pass to whatever lies beneath.
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    // As a child item the handle moves and turns with this item, and its reference to m_state
    // stays valid for as long as this item lives.
    m_handle = new ResizeHandle(m_state, this);
}

EditableComponent::~EditableComponent()
{
    // Stops the tracker as well as the state's gesture, so any open history batch is closed before
    // the item goes.
    endGesture();
}

void EditableComponent::endGesture()
{
    m_tracker.end();
    m_touching = false;
    m_state.endGesture();
}

void EditableComponent::follow(const ComponentPtr &component, const ComponentView &content, bool selected)
{
    m_state.setComponent(component);
    const QSizeF size = content.size();
    // prepareGeometryChange must come before the bounding rect changes so the scene drops the old
    // area; when the size is unchanged it is skipped.
    if (size != m_size) {
        prepareGeometryChange();
        m_size = size;
    }
    setPos(content.pos());
    setTransformOriginPoint(content.transformOriginPoint());
    setRotation(content.rotation());
    setOpacity(component->opacity);
    // Stacks the overlay just above its content item, so it is drawn and hit-tested over it.
    setZValue(content.zValue() + 0.5);
    m_handle->setVisible(!component->locked);
    // Puts the circle inside the bottom-right corner: for a 200×100 item the handle's top-left is
    // at (174, 74).
    m_handle->setPos(size.width() - ResizeHandle::kDiameter, size.height() - ResizeHandle::kDiameter);
    m_selected = selected;
    update();
}

void EditableComponent::setSelected(bool selected)
{
    // An unchanged selection causes no repaint.
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QRectF EditableComponent::boundingRect() const
{
    return QRectF(QPointF(), m_size);
}

void EditableComponent::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF box = boundingRect();
    if (m_selected) {
        // The pen is centred on the path, so the rect is inset by half the pen width to keep the
        // whole 3-unit stroke inside the bounding rect.
        const double half = kFrameWidth / 2;
        painter->setPen(QPen(m_frameColor, kFrameWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(box.adjusted(half, half, -half, -half));
    }
    if (m_state.component()->locked) {
        // Sits in the top-right corner, 6 in from both edges: for a width of 200 the 18-unit mark
        // spans x 176 to 194.
        const QRectF mark(box.right() - kLockInset - kLockSize, box.top() + kLockInset, kLockSize, kLockSize);
        paintAppIcon(*painter, mark, AppIconGlyph::lock, kLockSize, QColor(255, 255, 255));
    }
}

void EditableComponent::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    const bool ctrl = ctrlHeld(event->modifiers());
    // Selection happens even for a locked component; onScaleStart then does nothing when it is
    // locked.
    m_state.select(ctrl);
    m_tracker.begin({event->scenePos()});
    m_state.onScaleStart(ctrl);
}

void EditableComponent::trackerStep(const QList<QPointF> &scenePoints)
{
    // Taken before update so the movement can be mapped from the old focal point.
    const QPointF before = m_tracker.focalPoint();
    const ScaleTracker::Step step = m_tracker.update(scenePoints);
    // A step that changed nothing is dropped only when no move runs; during a move it still
    // reaches the state.
    if (step.focalDelta.isNull() && step.scale == 1 && !m_state.isMoving())
        return;
    // Along the component's own axes: its item is turned, never scaled.
    const QPointF local = mapFromScene(before + step.focalDelta) - mapFromScene(before);
    // local is the difference of two mapped points, so the item's position cancels out and only
    // its turn remains; the scale goes on as the tracker reports it.
    m_state.onScaleUpdate(local, step.scale);
}

void EditableComponent::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // Touch steps arrive through sceneEvent; a mouse move counts only for a mouse gesture that
    // began here.
    if (m_tracker.isActive() && !m_touching)
        trackerStep({event->scenePos()});
}

void EditableComponent::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // Releasing one button while another is still down keeps the gesture; during a touch, the
    // touch end closes it instead.
    if (event->buttons() != Qt::NoButton || m_touching)
        return;
    m_tracker.end();
    m_state.onScaleEnd();
}

bool EditableComponent::sceneEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin: {
        auto *touch = static_cast<QTouchEvent *>(event);
        const bool ctrl = ctrlHeld(touch->modifiers());
        m_touching = true;
        m_state.select(ctrl);
        // The tracker starts with every finger that is down, so a pinch can begin with two points.
        m_tracker.begin(scenePointsOf(*touch));
        m_state.onScaleStart(ctrl);
        event->accept();
        return true;
    }
    case QEvent::TouchUpdate:
        if (m_touching)
            trackerStep(scenePointsOf(*static_cast<QTouchEvent *>(event)));
        event->accept();
        return true;
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        // Also clears m_touching, so mouse events drive the tracker again afterwards.
        endGesture();
        event->accept();
        return true;
    case QEvent::UngrabMouse:
        // The grab went elsewhere (a popup, a lost window): the release will not come.
        if (!m_touching)
            endGesture();
        return QGraphicsObject::sceneEvent(event);
    default:
        return QGraphicsObject::sceneEvent(event);
    }
}

// ---- ResizeHandle ----

ResizeHandle::ResizeHandle(EditableComponentState &state, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_state(state)
{
    setFlag(ItemIgnoresParentOpacity);
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(Qt::SizeFDiagCursor);
}

QRectF ResizeHandle::boundingRect() const
{
    return QRectF(0, 0, kDiameter, kDiameter);
}

void ResizeHandle::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 115)); // 45 % black
    painter->drawEllipse(boundingRect());
    paintAppIcon(*painter, boundingRect(), AppIconGlyph::openInFull, kIconSize, Qt::white);
}

void ResizeHandle::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // Does nothing for a locked component, whose handle is hidden anyway.
    m_state.onResizeStart(ctrlHeld(event->modifiers()));
}

void ResizeHandle::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // Along the component's axes: the parent's coordinates, which do not move with the
    // handle's own placement between events.
    QGraphicsItem *body = parentItem();
    const QPointF delta = body->mapFromScene(event->scenePos()) - body->mapFromScene(event->lastScenePos());
    // This is the movement since the last event, not since the press; the state adds these up.
    m_state.onResizeUpdate(delta);
}

void ResizeHandle::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // The resize ends only when the last button goes up.
    if (event->buttons() == Qt::NoButton)
        m_state.onResizeEnd();
}

bool ResizeHandle::sceneEvent(QEvent *event)
{
    // onResizeEnd does nothing when no resize runs, so a release that follows a lost grab is
    // harmless.
    if (event->type() == QEvent::UngrabMouse)
        m_state.onResizeEnd();
    return QGraphicsObject::sceneEvent(event);
}

} // namespace orv
