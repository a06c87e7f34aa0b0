/*
 * Refreshes a view once a second from a ClockSource timer that runningChanged starts and stops;
 * what a refresh shows is left to subclasses through refresh().
 */
#include "widgets/component_system/views/info/second_tick_view.h"

#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"

namespace orv {

SecondTickView::SecondTickView(ClockSource &clock) : m_clock(clock), m_timer(clock.createTimer())
{
    m_timer->setInterval(1000);
    // A tick after the view stops being shown skips refresh() but leaves the timer running.
    connect(m_timer.get(), &ClockTimer::timeout, this, [this] {
        if (stillShown())
            refresh();
    });
}

SecondTickView::~SecondTickView() = default;

void SecondTickView::runningChanged(bool running)
{
    if (!running) {
        m_timer->stop();
        return;
    }
    // Time went on while the view was stopped.
    refresh();
    m_timer->start();
}

} // namespace orv
