/*
 * Tracks a single left-button press and drops it once the pointer strays beyond the touch slop
 * from where the button went down.
 */
#include "widgets/component_system/component_tap_area.h"

#include <QGraphicsSceneMouseEvent>
#include <QLineF>

namespace orv {

namespace {

bool movedTooFar(const QGraphicsSceneMouseEvent *event)
{
    const QPointF down = event->buttonDownScreenPos(Qt::LeftButton);
    // Measured in screen pixels, so view zoom does not change the slop: a move of 10 by 15 pixels,
    // about 18.03, cancels the tap.
    return QLineF(down, event->screenPos()).length() > ComponentTapArea::kTouchSlop;
}

} // namespace

ComponentTapArea::ComponentTapArea(QGraphicsItem *parent) : ComponentView(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

void ComponentTapArea::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    m_tracking = true;
    event->accept();
    emit pressed(event->pos());
}

void ComponentTapArea::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_tracking && movedTooFar(event))
        m_tracking = false;
}

void ComponentTapArea::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    const bool tap = m_tracking && boxRect().contains(event->pos()) && !movedTooFar(event);
    m_tracking = false;
    if (tap)
        emit tapped(event->pos());
}

} // namespace orv
