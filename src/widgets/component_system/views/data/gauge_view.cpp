/*
 * Animates a gauge's shown value against a ClockSource and paints it through GaugeBody. The
 * animation state is only a start value, a target and a start time; shownValue derives the current
 * value from the clock on each call, so paints and timer frames follow one curve. runningChanged
 * starts and stops the frame timer, and frame asks for repaints until the curve ends.
 */
#include "widgets/component_system/views/data/gauge_view.h"

#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"
#include "models/components/gauge_component.h"
#include "widgets/component_system/views/data/gauge_body.h"

#include <QPainter>

#include <algorithm>

namespace orv {

namespace {

double easeOutCubic(double t)
{
    const double u = 1 - t;
    // Halfway through, t = 0.5 gives 1 - 0.125 = 0.875, so growth from 0 to 80 shows 70 after 300
    // ms.
    return 1 - u * u * u;
}

} // namespace

GaugeView::GaugeView(std::shared_ptr<const GaugeComponent> component, ClockSource &clock)
    : m_component(std::move(component)), m_clock(clock), m_timer(clock.createTimer())
{
    m_to = m_component->value;
    m_timer->setInterval(kFrameMs);
    connect(m_timer.get(), &ClockTimer::timeout, this, [this] { frame(); });
}

GaugeView::~GaugeView() = default;

double GaugeView::shownValue() const
{
    // Before the first showing the value drawn is 0.
    if (!m_started)
        return 0;
    const double t = std::clamp(double(m_clock.elapsedMs() - m_startMs) / kAnimationMs, 0.0, 1.0);
    return m_from + (m_to - m_from) * easeOutCubic(t);
}

double GaugeView::fraction() const
{
    return GaugeBody(*m_component, shownValue()).fraction();
}

bool GaugeView::animating() const
{
    return m_started && m_clock.elapsedMs() - m_startMs < kAnimationMs;
}

bool GaugeView::hasWork() const
{
    // Not shown yet: the first showing starts the growth from 0.
    return !m_started || animating();
}

void GaugeView::runningChanged(bool running)
{
    if (!running) {
        m_timer->stop();
        return;
    }
    if (!m_started) {
        // Only the first start resets the curve; later starts carry on from the current time.
        m_started = true;
        m_from = 0;
        m_startMs = m_clock.elapsedMs();
    }
    m_timer->start();
    update();
}

void GaugeView::frame()
{
    if (!stillShown())
        return;
    update();
    if (!animating())
        updateRunning();
}

bool GaugeView::updateComponent(const std::shared_ptr<const BaseComponent> &component, const ComponentRenderContext &)
{
    auto gauge = std::dynamic_pointer_cast<const GaugeComponent>(component);
    if (!gauge)
        return false;
    if (gauge->value != m_to) {
        if (m_started) {
            // Retargeting from the value on screen avoids a jump; before the first showing only
            // the target changes.
            m_from = shownValue();
            m_startMs = m_clock.elapsedMs();
        }
        m_to = gauge->value;
    }
    m_component = std::move(gauge);
    updateRunning();
    update();
    return true;
}

void GaugeView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painting();
    GaugeBody(*m_component, shownValue()).paint(*painter, boxRect());
}

} // namespace orv
