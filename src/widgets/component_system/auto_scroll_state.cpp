/*
 * Keeps a scroll offset clamped to 0..maxOffset for manual moves. A timer made from the given
 * clock steps the offset by speed×50 ms on each tick and wraps it to 0 at the end. Every change
 * emits offsetChanged.
 */
#include "widgets/component_system/auto_scroll_state.h"

#include "core/debug_print.h"
#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"

#include <algorithm>

namespace orv {

AutoScrollState::AutoScrollState(ClockSource &clock, std::function<bool()> stillShown)
    : m_stillShown(std::move(stillShown)), m_timer(clock.createTimer())
{
    m_timer->setInterval(kTickMs);
    connect(m_timer.get(), &ClockTimer::timeout, this, [this] { runGuarded("auto-scroll", [this] { tick(); }); });
}

AutoScrollState::~AutoScrollState()
{
    m_timer->stop();
}

bool AutoScrollState::timerActive() const
{
    return m_timer->isActive();
}

void AutoScrollState::setMaxOffset(double maxOffset)
{
    m_maxOffset = maxOffset;
    // Only a shrinking extent pulls the offset back. A negative extent, meaning not laid out yet,
    // leaves the offset alone.
    if (m_maxOffset >= 0 && m_offset > std::max(0.0, m_maxOffset))
        scrollTo(m_maxOffset);
}

void AutoScrollState::scrollTo(double offset)
{
    const double bounded = std::clamp(offset, 0.0, std::max(0.0, m_maxOffset));
    if (bounded == m_offset)
        return;
    m_offset = bounded;
    emit offsetChanged();
}

void AutoScrollState::startAutoScroll(double speed)
{
    m_timer->stop();
    m_speed = speed;
    if (speed > 0)
        m_timer->start();
}

void AutoScrollState::stopAutoScroll()
{
    m_timer->stop();
}

void AutoScrollState::tick()
{
    if (m_stillShown && !m_stillShown())
        return;
    if (m_maxOffset <= 0)
        return; // not laid out yet, or everything fits
    // At speed 40 each tick adds 2. With maxOffset 100 the offset goes 0, 2, …, 98, and the step
    // that would reach 100 goes back to 0.
    double next = m_offset + m_speed * kTickMs / 1000.0;
    if (next >= m_maxOffset)
        next = 0;
    m_offset = next;
    emit offsetChanged();
}

} // namespace orv
