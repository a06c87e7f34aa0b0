#pragma once

#include "widgets/component_system/component_view.h"

#include <QEasingCurve>

#include <functional>
#include <memory>

namespace orv {

class ClockSource;
class ClockTimer;

// A clipped window onto a content view that is longer than the window along one axis: the
// scroll position of the board lists (timeline, schedules, video wall). The owner sizes the
// content; the offset stays within 0..maxOffset. When draggable, a drag along the axis or
// the wheel scrolls it and a thin thumb shows the position; a press released without
// moving is a tap, handed to onTap in content coordinates (the content's items take no
// presses themselves, so a drag may start anywhere). Animations run on the clock's timers.
class ScrollViewport : public ComponentView
{
    Q_OBJECT
public:
    static constexpr int kFrameMs = 16;
    // Travel below which a press and release still count as a tap.
    static constexpr double kTapSlop = 8;

    ScrollViewport(ClockSource &clock, Qt::Orientation axis);
    ~ScrollViewport() override;

    Qt::Orientation axis() const { return m_axis; }
    // Replaces the content (null clears it); the offset is kept within the new range.
    ComponentView *setContent(ComponentViewPtr content);
    ComponentView *content() const { return m_content; }
    // The content's length along the axis; the other side follows the window.
    void setContentLength(double length);
    double contentLength() const { return m_contentLength; }

    double offset() const { return m_offset; }
    double maxOffset() const;
    // Whether content has been given and the window has a size.
    bool isLaidOut() const;
    // Moves at once (stopping an animation), kept within the range.
    void jumpTo(double offset);
    // Moves to the target over the duration with the curve; done runs once it arrived,
    // unless another move or jump took over first.
    void animateTo(double target, int durationMs, const QEasingCurve &curve, std::function<void()> done = {});
    bool isAnimating() const;

    void setDraggable(bool draggable);
    bool isDraggable() const { return m_draggable; }
    std::function<void(QPointF contentPos)> onTap;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void offsetChanged(double offset);

protected:
    void resized() override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;

private:
    double along(const QPointF &point) const;
    double windowLength() const;
    void setOffset(double offset);
    void layoutContent();
    void stepAnimation();

    ClockSource &m_clock;
    Qt::Orientation m_axis;
    ComponentView *m_content = nullptr;
    double m_contentLength = 0;
    double m_offset = 0;
    bool m_draggable = false;

    std::unique_ptr<ClockTimer> m_frame;
    double m_from = 0;
    double m_to = 0;
    qint64 m_start = 0;
    int m_duration = 0;
    QEasingCurve m_curve;
    std::function<void()> m_done;

    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressAt;
    double m_pressOffset = 0;
};

} // namespace orv
