#pragma once

#include "widgets/component_system/views/info/timer_text_view.h"

namespace orv {

struct CountdownComponent;

// The time left until a countdown's target, refreshed every second, and its expired text
// once the target has passed; the main text takes at most two lines.
class CountdownView : public TimerTextView
{
    Q_OBJECT
public:
    CountdownView(std::shared_ptr<const CountdownComponent> component, ClockSource &clock);
    ~CountdownView() override;

    // The target time text as a local instant; when empty or unreadable, one day after now.
    static QDateTime resolveTarget(const QString &targetTime, const QDateTime &now);

    const QDateTime &target() const { return m_target; }

    // Resolves the target again only when the target time text changed.
    bool updateComponent(const std::shared_ptr<const BaseComponent> &component,
                         const ComponentRenderContext &renderContext) override;

protected:
    void refresh() override;

private:
    std::shared_ptr<const CountdownComponent> m_component;
    QDateTime m_target;
};

} // namespace orv
