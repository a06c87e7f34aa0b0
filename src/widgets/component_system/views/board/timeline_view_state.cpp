/*
 * Drives a timeline's automatic scrolling with a single-shot timer from the given clock and keeps
 * the highlighted entry. TimelineView hands it the component, the viewport and the step length.
 * scheduleAutoScroll arms the timer, its timeout runs advanceScroll under runGuarded, and
 * advanceScroll re-arms the timer only when its scroll animation has finished, so steps never
 * overlap.
 */
#include "widgets/component_system/views/board/timeline_view_state.h"

#include "core/debug_print.h"
#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"
#include "models/components/timeline_component.h"
#include "widgets/component_system/views/board/scroll_viewport.h"

namespace orv {

TimelineViewState::TimelineViewState(ClockSource &clock, bool interactive) : m_interactive(interactive)
{
    m_timer = clock.createTimer();
    // Single-shot so the next step waits for the animation's completion callback instead of firing
    // at a fixed rate.
    m_timer->setSingleShot(true);
    connect(m_timer.get(), &ClockTimer::timeout, this,
            [this] { runGuarded(QStringLiteral("时间轴: "), [this] { advanceScroll(); }); });
}

TimelineViewState::~TimelineViewState() = default;

int TimelineViewState::visibleCount(const TimelineComponent &timeline)
{
    const int count = int(timeline.entries.size());
    if (count == 0)
        return 0;
    // For example, 10 entries with a maximum of 4 give 4; a maximum of 0 or 12 gives 10.
    return timeline.maxVisibleItems > 0 && timeline.maxVisibleItems < count ? timeline.maxVisibleItems : count;
}

void TimelineViewState::scheduleAutoScroll()
{
    m_timer->stop();
    // The interval is in seconds, e.g. 3 starts a 3000 ms timer.
    if (m_timeline && m_timeline->autoScroll && visibleCount(*m_timeline) > 0)
        m_timer->start(m_timeline->scrollIntervalSeconds * 1000);
}

bool TimelineViewState::hasPendingStep() const
{
    return m_timer->isActive();
}

int TimelineViewState::pendingStepMs() const
{
    return m_timer->interval();
}

void TimelineViewState::advanceScroll()
{
    // When nothing can scroll the timer is not re-armed here, so stepping stops until
    // scheduleAutoScroll runs again.
    if (!m_scroll || !m_scroll->isLaidOut() || m_step <= 0 || m_scroll->maxOffset() <= 0)
        return;
    const double current = m_scroll->offset();
    const double end = m_scroll->maxOffset();
    double target = current + m_step;
    // With an end of 400 and a step of 150 the offset goes 0, 150, 300, then 450 is cut to 400,
    // and the next step goes back to 0.
    if (current >= end - 1)
        target = 0;
    else if (target >= end - 1)
        target = end;
    static const QEasingCurve easeInOutCubic = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.645, 0.045), QPointF(0.355, 1), QPointF(1, 1));
        return curve;
    }();
    // The guard lets the completion callback skip re-arming if the state is destroyed
    // mid-animation.
    QPointer<TimelineViewState> self(this);
    m_scroll->animateTo(target, kScrollMs, easeInOutCubic, [self] {
        if (self && self->m_timeline && self->m_timeline->autoScroll)
            self->m_timer->start(self->m_timeline->scrollIntervalSeconds * 1000);
    });
}

bool TimelineViewState::select(int index)
{
    if (!m_interactive)
        return false;
    // Tapping the highlighted entry again clears the highlight.
    if (m_selected == index)
        m_selected.reset();
    else
        m_selected = index;
    return true;
}

} // namespace orv
