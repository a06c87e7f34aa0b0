/*
 * Decides when a mixed carousel slides on, using one single-shot timer from the clock source and
 * the Owner callbacks for item count, item kind and the slide itself. scheduleNext arms the timer
 * for the item on show, and its timeout runs advance, which asks the owner to slide and marks a
 * slide in flight. pageChanged reports the arrival, clears both flags and schedules again. On an
 * interactive carousel a video holds the timer until videoEnded.
 */
#include "widgets/component_system/views/media/mixed_carousel_view_state.h"

#include "core/debug_print.h"
#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"

#include <cmath>
#include <limits>

namespace orv {

MixedCarouselViewState::MixedCarouselViewState(ClockSource &clock, Owner owner) : m_owner(std::move(owner))
{
    m_timer = clock.createTimer();
    m_timer->setSingleShot(true);
    connect(m_timer.get(), &ClockTimer::timeout, this,
            [this] { runGuarded(QStringLiteral("混播: "), [this] { advance(); }); });
}

MixedCarouselViewState::~MixedCarouselViewState() = default;

int MixedCarouselViewState::intervalMs(double seconds)
{
    // Example: 1.5 s gives 1500 ms. A NaN fails the `ms > 0` test below and gives 0.
    const double ms = std::round(seconds * 1000);
    if (!(ms > 0))
        return 0;
    constexpr int longest = std::numeric_limits<int>::max();
    return ms >= double(longest) ? longest : int(ms);
}

bool MixedCarouselViewState::hasPendingStep() const
{
    return m_timer->isActive();
}

int MixedCarouselViewState::pendingStepMs() const
{
    return m_timer->interval();
}

void MixedCarouselViewState::cancel()
{
    m_timer->stop();
}

void MixedCarouselViewState::scheduleNext()
{
    m_timer->stop();
    const int count = m_owner.count();
    if (count == 0 || !m_owner.active())
        return;
    // m_index can exceed a count that has since shrunk, so the modulo keeps the lookup in range.
    if (m_owner.isVideo(m_index % count) && m_owner.interactive() && !m_videoFinished)
        return; // the video's end or failure calls back
    m_timer->start(intervalMs(m_owner.intervalSeconds()));
}

void MixedCarouselViewState::advance()
{
    const int count = m_owner.count();
    // m_advancing blocks a second slide until pageChanged or componentChanged clears it.
    if (count <= 1 || m_advancing)
        return;
    m_advancing = true;
    // Example: with 3 items and index 2 the target is 0.
    m_owner.slideTo((m_index + 1) % count);
}

void MixedCarouselViewState::pageChanged(int page)
{
    m_index = page;
    m_advancing = false;
    m_videoFinished = false;
    scheduleNext();
}

void MixedCarouselViewState::videoEnded()
{
    m_videoFinished = true;
    scheduleNext();
}

void MixedCarouselViewState::componentChanged()
{
    m_advancing = false;
    scheduleNext();
}

} // namespace orv
