/*
 * Tracks one pointer held in the page's top-right corner. pointerDown starts a single-shot
 * ClockTimer for the hold duration. pointerMove and pointerEnd clear the hold when the tracked
 * pointer moves beyond kMoveSlop or ends, and the timeout clears the state before emitting
 * completed. No hold can start until a non-empty page size has been set.
 */
#include "presentation/entry_hold_gesture.h"

#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"

#include <QLineF>

namespace orv {

EntryHoldGesture::EntryHoldGesture(ClockSource &clock, std::chrono::milliseconds holdDuration,
                                   double cornerSize, QObject *parent)
    : QObject(parent), m_timer(clock.createTimer()), m_duration(holdDuration), m_cornerSize(cornerSize)
{
    m_timer->setSingleShot(true);
    connect(m_timer.get(), &ClockTimer::timeout, this, &EntryHoldGesture::onTimeout);
}

EntryHoldGesture::~EntryHoldGesture() = default;

bool EntryHoldGesture::isInEntryCorner(QPointF pagePosition) const
{
    // Outside the page (the bars of a fitted view) is not the page's corner.
    if (m_pageSize.isEmpty() || pagePosition.x() > m_pageSize.width() || pagePosition.y() < 0)
        return false;
    // With a page 1920 wide and cornerSize 160, the corner is x from 1760 to 1920 and y from 0 to
    // 160.
    return pagePosition.x() >= m_pageSize.width() - m_cornerSize && pagePosition.y() <= m_cornerSize;
}

void EntryHoldGesture::pointerDown(int pointerId, QPointF pagePosition, QPointF screenPosition,
                                   Qt::MouseButtons buttons)
{
    // A second pointer is ignored while one is held, and the buttons must be exactly the left
    // button.
    if (m_pointer || buttons != Qt::LeftButton || !isInEntryCorner(pagePosition))
        return;
    m_pointer = pointerId;
    m_downScreenPosition = screenPosition;
    m_timer->start(int(m_duration.count()));
}

void EntryHoldGesture::pointerMove(int pointerId, QPointF screenPosition)
{
    // Distance is measured from the down position in screen pixels; a move of exactly 18 keeps the
    // hold.
    if (m_pointer == pointerId && QLineF(m_downScreenPosition, screenPosition).length() > kMoveSlop)
        clear();
}

void EntryHoldGesture::pointerEnd(int pointerId)
{
    if (m_pointer == pointerId)
        clear();
}

void EntryHoldGesture::clear()
{
    m_timer->stop();
    m_pointer.reset();
    m_downScreenPosition = QPointF();
}

void EntryHoldGesture::onTimeout()
{
    // Clearing first means isHolding is already false when completed is emitted.
    clear();
    emit completed();
}

} // namespace orv
