/*
 * Shows the time elapsed since a start instant, resolved once from the component's start-time
 * text. The constructor and updateComponent resolve that start. refresh, called by the timer base,
 * formats the span from the start to the clock's now at the component's precision.
 */
#include "widgets/component_system/views/info/count_up_view.h"

#include "core/time/clock_source.h"
#include "models/components/count_up_component.h"
#include "widgets/component_system/rendering_helpers.h"

namespace orv {

CountUpView::CountUpView(std::shared_ptr<const CountUpComponent> component, ClockSource &clock)
    : TimerTextView(clock, 0), m_component(std::move(component))
{
    // The start is fixed against the clock when the view is built, so an empty start text counts
    // from construction, not from each refresh.
    m_start = resolveStart(m_component->startTime, clock.now());
    refresh();
}

CountUpView::~CountUpView() = default;

QDateTime CountUpView::resolveStart(const QString &startTime, const QDateTime &now)
{
    return parseInstant(startTime).value_or(now);
}

bool CountUpView::updateComponent(const std::shared_ptr<const BaseComponent> &component,
                                  const ComponentRenderContext &)
{
    auto countUp = std::dynamic_pointer_cast<const CountUpComponent>(component);
    if (!countUp)
        return false;
    // Comparing the texts keeps the start across edits to colour or title; resolving an empty
    // start again would reset the count to zero.
    if (countUp->startTime != m_component->startTime)
        m_start = resolveStart(countUp->startTime, clock().now());
    m_component = std::move(countUp);
    refresh();
    return true;
}

void CountUpView::refresh()
{
    const CountUpComponent &c = *m_component;
    // A start in the future gives a negative duration, formatted as it is.
    setFace({.title = c.showTitle ? c.title : QString(),
             .fontSize = c.fontSize,
             .textColor = c.textColor,
             .backgroundColor = c.backgroundColor,
             .mainText = formatPrecisionDuration(between(m_start, clock().now()), c.precision)});
}

} // namespace orv
