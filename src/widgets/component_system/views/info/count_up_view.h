#pragma once

#include "widgets/component_system/views/info/timer_text_view.h"

namespace orv {

struct CountUpComponent;

// The time elapsed since a count-up's start, refreshed every second; the main text has no
// line limit.
class CountUpView : public TimerTextView
{
    Q_OBJECT
public:
    CountUpView(std::shared_ptr<const CountUpComponent> component, ClockSource &clock);
    ~CountUpView() override;

    // The start time text as a local instant; when empty or unreadable, now.
    static QDateTime resolveStart(const QString &startTime, const QDateTime &now);

    const QDateTime &start() const { return m_start; }

    // Resolves the start again only when the start time text changed.
    bool updateComponent(const std::shared_ptr<const BaseComponent> &component,
                         const ComponentRenderContext &renderContext) override;

protected:
    void refresh() override;

private:
    std::shared_ptr<const CountUpComponent> m_component;
    QDateTime m_start;
};

} // namespace orv
