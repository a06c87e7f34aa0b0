/*
 * Drives the timing shared by photo wall effects with two clock timers. The cycle timer fires
 * every kCycleMs and passes cycleStep the photo count recorded when the cycle was started. The
 * frame timer fires every kFrameMs and calls frameStep until that returns false. Both handlers run
 * guarded and do nothing once the wall is no longer shown. runningChanged stops both timers when
 * the wall stops running and restarts them when it runs again.
 */
#include "widgets/component_system/views/photo_wall/photo_wall_effect_view.h"

#include "core/debug_print.h"
#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"
#include "models/components/photo_wall_component.h"

namespace orv {

PhotoWallEffectView::PhotoWallEffectView(const ComponentBuildContext &context,
                                         std::shared_ptr<const PhotoWallComponent> component, bool interactive,
                                         bool cycles)
    : m_context(context), m_component(std::move(component)), m_interactive(interactive), m_cycles(cycles),
      m_cycle(context.clockSource().createTimer()), m_frame(context.clockSource().createTimer())
{
    m_cycle->setInterval(kCycleMs);
    m_frame->setInterval(kFrameMs);
    connect(m_cycle.get(), &ClockTimer::timeout, this, [this] {
        runGuarded("photo wall cycle", [this] {
            if (stillShown())
                cycleStep(m_cycleCount);
        });
    });
    connect(m_frame.get(), &ClockTimer::timeout, this, [this] {
        runGuarded("photo wall frame", [this] {
            // The frame timer stops itself once the view is hidden or frameStep wants no more
            // frames; startFrames starts it again.
            if (!stillShown() || !frameStep(nowMs()))
                m_frame->stop();
        });
    });
    // The cycle starts here only if the view is already running; otherwise runningChanged starts
    // it later.
    startAutoCycle();
}

PhotoWallEffectView::~PhotoWallEffectView() = default;

void PhotoWallEffectView::setComponent(std::shared_ptr<const PhotoWallComponent> component, bool interactive)
{
    // The counts are compared before m_component is replaced, while the old value is still at
    // hand.
    const bool countChanged = component->images.size() != m_component->images.size();
    const bool restart = countChanged || interactive != m_interactive;
    m_component = std::move(component);
    m_interactive = interactive;
    // The subclass sees the new component before startAutoCycle reads the new photo count.
    componentChanged(countChanged);
    if (restart)
        startAutoCycle();
}

bool PhotoWallEffectView::cycleActive() const
{
    return m_cycle->isActive();
}

qint64 PhotoWallEffectView::nowMs() const
{
    return m_context.clockSource().elapsedMs();
}

void PhotoWallEffectView::startAutoCycle()
{
    m_cycle->stop();
    m_cycleCount = int(m_component->images.size());
    // Cycling needs the subclass to ask for it, interactive mode, and at least two photos; with
    // one photo there is nothing to move to.
    m_cycleWanted = m_cycles && m_interactive && m_cycleCount >= 2;
    // m_cycleWanted is kept even when not running, so runningChanged knows to start the cycle
    // later.
    if (m_cycleWanted && isRunning())
        m_cycle->start();
}

void PhotoWallEffectView::startFrames()
{
    if (isRunning() && !m_frame->isActive())
        m_frame->start();
}

void PhotoWallEffectView::runningChanged(bool running)
{
    if (!running) {
        m_cycle->stop();
        m_frame->stop();
        return;
    }
    if (m_cycleWanted && !m_cycle->isActive())
        m_cycle->start();
    // The frame timer restarts unconditionally so a paused animation resumes; if frameStep returns
    // false on the first tick, the timer stops again.
    m_frame->start();
}

} // namespace orv
