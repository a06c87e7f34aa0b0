/*
 * Shows the time left until a target instant, or the component's expired text once it has passed.
 * The target is resolved at construction, and again in updateComponent only when its text changes.
 * refresh, driven by the timer base, measures from the clock's now to that target and formats the
 * result at the component's precision.
 */
#include "widgets/component_system/views/info/countdown_view.h"

#include "core/time/clock_source.h"
#include "models/components/countdown_component.h"
#include "widgets/component_system/rendering_helpers.h"

namespace orv {

CountdownView::CountdownView(std::shared_ptr<const CountdownComponent> component, ClockSource &clock)
    : TimerTextView(clock, 2), m_component(std::move(component))
{
    m_target = resolveTarget(m_component->targetTime, clock.now());
    refresh();
}

CountdownView::~CountdownView() = default;

QDateTime CountdownView::resolveTarget(const QString &targetTime, const QDateTime &now)
{
    // With no readable target the fallback is now plus 86400 seconds, so a fresh countdown starts
    // one day out.
    return parseInstant(targetTime).value_or(now.addSecs(86400));
}

bool CountdownView::updateComponent(const std::shared_ptr<const BaseComponent> &component,
                                    const ComponentRenderContext &)
{
    auto countdown = std::dynamic_pointer_cast<const CountdownComponent>(component);
    if (!countdown)
        return false;
    // Only a changed target text resolves again; otherwise an empty target would jump back to a
    // full day on every style edit.
    if (countdown->targetTime != m_component->targetTime)
        m_target = resolveTarget(countdown->targetTime, clock().now());
    m_component = std::move(countdown);
    refresh();
    return true;
}

void CountdownView::refresh()
{
    const CountdownComponent &c = *m_component;
    // The span is negative once the target has passed: with the target at 10:00:00 and now at
    // 10:00:05 it is −5 s, which selects the expired text. Exactly zero still shows the formatted
    // duration.
    const auto remaining = between(clock().now(), m_target);
    setFace({.title = c.showTitle ? c.title : QString(),
             .fontSize = c.fontSize,
             .textColor = c.textColor,
             .backgroundColor = c.backgroundColor,
             .mainText = remaining.count() < 0 ? c.expiredText : formatPrecisionDuration(remaining, c.precision)});
}

} // namespace orv
