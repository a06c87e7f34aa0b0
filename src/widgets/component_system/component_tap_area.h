#pragma once

#include "widgets/component_system/component_view.h"

namespace orv {

// A transparent area over the whole box, transparent parts included, that reports taps:
// a press and a release inside the box without moving further than a touch slop.
class ComponentTapArea : public ComponentView
{
    Q_OBJECT
public:
    explicit ComponentTapArea(QGraphicsItem *parent = nullptr);

    // The largest movement, in screen pixels, that still counts as a tap.
    static constexpr double kTouchSlop = 18;

signals:
    void pressed(QPointF position);
    void tapped(QPointF position);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    bool m_tracking = false;
};

} // namespace orv
