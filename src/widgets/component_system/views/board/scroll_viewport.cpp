/*
 * Keeps one content view inside a clipped window, placed at minus the scroll offset, and moves
 * that offset by jumps, timed animations, drags and the wheel. Every path ends in setOffset, which
 * clamps to 0..maxOffset, moves the content through layoutContent and emits offsetChanged.
 * Animations share one single-shot frame timer from the clock source: animateTo records the start
 * and end offsets, the start time and the curve, and each timeout re-arms the timer until progress
 * reaches 1, then runs the done callback once. Press, move and release track whether a gesture is
 * a tap or a drag, and a drag ends any animation.
 */
#include "widgets/component_system/views/board/scroll_viewport.h"

#include "core/debug_print.h"
#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPainter>

#include <algorithm>

namespace orv {

ScrollViewport::ScrollViewport(ClockSource &clock, Qt::Orientation axis) : m_clock(clock), m_axis(axis)
{
    // The content sits at a negative position, so clipping keeps everything outside the window
    // hidden.
    setFlag(ItemClipsChildrenToShape);
    // Until setDraggable, presses pass through to whatever lies beneath.
    setAcceptedMouseButtons(Qt::NoButton);
    m_frame = m_clock.createTimer();
    m_frame->setSingleShot(true);
    connect(m_frame.get(), &ClockTimer::timeout, this,
            [this] { runGuarded(QStringLiteral("滚动列表: "), [this] { stepAnimation(); }); });
}

ScrollViewport::~ScrollViewport() = default;

ComponentView *ScrollViewport::setContent(ComponentViewPtr content)
{
    // The viewport owns its content through the raw pointer and deletes the old content before
    // adopting the new one.
    delete std::exchange(m_content, nullptr);
    if (content) {
        content->setParentItem(this);
        // Stacking behind the parent lets the thumb drawn in paint appear over the content.
        content->setFlag(ItemStacksBehindParent);
        m_content = content.release();
    }
    layoutContent();
    return m_content;
}

void ScrollViewport::setContentLength(double length)
{
    m_contentLength = std::max(0.0, length);
    layoutContent();
}

double ScrollViewport::windowLength() const
{
    return m_axis == Qt::Vertical ? size().height() : size().width();
}

double ScrollViewport::along(const QPointF &point) const
{
    return m_axis == Qt::Vertical ? point.y() : point.x();
}

double ScrollViewport::maxOffset() const
{
    // Content 1000 long in a 300 window gives 700; content shorter than the window gives 0, so
    // nothing scrolls.
    return std::max(0.0, m_contentLength - windowLength());
}

bool ScrollViewport::isLaidOut() const
{
    return m_content && !size().isEmpty();
}

void ScrollViewport::jumpTo(double offset)
{
    m_frame->stop();
    // Dropping the callback means an animation taken over by a jump never reports arrival.
    m_done = {};
    setOffset(offset);
}

void ScrollViewport::setOffset(double offset)
{
    const double clamped = std::clamp(offset, 0.0, maxOffset());
    // Still lays out when the offset is unchanged but the content is not yet at -offset, such as
    // freshly set content; only a real change emits.
    if (clamped == m_offset && (!m_content || along(m_content->pos()) == -clamped))
        return;
    m_offset = clamped;
    layoutContent();
    emit offsetChanged(m_offset);
}

void ScrollViewport::animateTo(double target, int durationMs, const QEasingCurve &curve, std::function<void()> done)
{
    m_from = m_offset;
    m_to = std::clamp(target, 0.0, maxOffset());
    m_start = m_clock.elapsedMs();
    // At least 1 ms, so stepAnimation never divides by zero.
    m_duration = std::max(1, durationMs);
    m_curve = curve;
    m_done = std::move(done);
    m_frame->start(std::min(kFrameMs, m_duration));
}

bool ScrollViewport::isAnimating() const
{
    return m_frame->isActive();
}

void ScrollViewport::stepAnimation()
{
    const qint64 elapsed = m_clock.elapsedMs() - m_start;
    // With duration 400 and 100 ms elapsed, t is 0.25; a linear curve from 0 to 200 then sets
    // offset 50.
    const double t = std::clamp(double(elapsed) / m_duration, 0.0, 1.0);
    setOffset(m_from + (m_to - m_from) * m_curve.valueForProgress(t));
    if (t < 1) {
        // Frames every 16 ms, the last one exactly at the end.
        m_frame->start(int(std::min<qint64>(kFrameMs, m_duration - elapsed)));
        return;
    }
    // Clearing m_done before the call lets done start a new animation with its own callback
    // without it being wiped.
    if (auto done = std::exchange(m_done, {}))
        done();
}

void ScrollViewport::setDraggable(bool draggable)
{
    m_draggable = draggable;
    setAcceptedMouseButtons(draggable ? Qt::LeftButton : Qt::NoButton);
    update();
}

void ScrollViewport::resized()
{
    layoutContent();
}

void ScrollViewport::layoutContent()
{
    // Re-clamps silently, without offsetChanged, because the window or the content may have shrunk
    // below the old offset.
    m_offset = std::clamp(m_offset, 0.0, maxOffset());
    if (m_content) {
        const QSizeF window = size();
        if (m_axis == Qt::Vertical) {
            m_content->setSize(QSizeF(window.width(), m_contentLength));
            m_content->setPos(0, -m_offset);
        } else {
            m_content->setSize(QSizeF(m_contentLength, window.height()));
            m_content->setPos(-m_offset, 0);
        }
    }
    update();
}

void ScrollViewport::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // The thumb of a list that can be dragged stays on screen while there is a range.
    const double range = maxOffset();
    if (!m_draggable || range <= 0)
        return;
    const double window = windowLength();
    // Window 300 over content 1200 gives a 75 thumb; at offset 450 of range 900 it sits at (300 -
    // 75) * 0.5 = 112.5.
    const double thumb = std::max(24.0, window * window / m_contentLength);
    const double at = (window - thumb) * m_offset / range;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(128, 128, 128, 150));
    const QRectF box = boxRect();
    const QRectF bar = m_axis == Qt::Vertical ? QRectF(box.right() - 5, at + 1, 3, thumb - 2)
                                              : QRectF(at + 1, box.bottom() - 5, thumb - 2, 3);
    painter->drawRoundedRect(bar, 1.5, 1.5);
}

void ScrollViewport::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Ignored so the press reaches items beneath.
    if (!m_draggable) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressed = true;
    m_dragging = false;
    m_pressAt = event->pos();
    m_pressOffset = m_offset;
}

void ScrollViewport::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_pressed)
        return;
    const double travel = along(event->pos()) - along(m_pressAt);
    // Until the travel along the axis reaches kTapSlop, small moves scroll nothing and a release
    // can still be a tap.
    if (!m_dragging && std::abs(travel) < kTapSlop)
        return;
    if (!m_dragging) {
        m_dragging = true;
        // The finger takes over; a move under way counts as arrived, so whatever waited for
        // it (the next auto step) goes on from where the finger leaves the list.
        const bool wasAnimating = m_frame->isActive();
        m_frame->stop();
        if (auto done = std::exchange(m_done, {}); wasAnimating && done)
            runGuarded(QStringLiteral("滚动列表: "), done);
    }
    // Relative to the press: dragging 50 toward the end of the axis lowers the offset by 50, so
    // the content follows the finger.
    setOffset(m_pressOffset - travel);
}

void ScrollViewport::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    // The tap check uses the straight distance in both axes, not just travel along the axis.
    const bool tap = !m_dragging && QLineF(event->pos(), m_pressAt).length() < kTapSlop;
    m_dragging = false;
    if (tap && onTap && m_content)
        runGuarded(QStringLiteral("滚动列表: "), [&] { onTap(mapToItem(m_content, event->pos())); });
}

void ScrollViewport::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    // Ignored when nothing can scroll or the wheel turns across the axis, so an enclosing view can
    // take it.
    if (!m_draggable || maxOffset() <= 0 || event->orientation() != m_axis) {
        event->ignore();
        return;
    }
    event->accept();
    // Each 120-unit notch moves 60 at once, with no animation; turning forward (positive delta)
    // scrolls toward the start.
    jumpTo(m_offset - event->delta() / 120.0 * 60);
}

} // namespace orv
