#pragma once

#include "widgets/component_system/live_component_view.h"

#include <memory>

namespace orv {

class ClockSource;
class ClockTimer;

// A live text view refreshed by a one-second timer of a ClockSource while it is shown.
// The ticks count from when the view starts running, not from the wall clock's seconds.
class SecondTickView : public LiveComponentView
{
    Q_OBJECT
public:
    explicit SecondTickView(ClockSource &clock);
    ~SecondTickView() override;

    ClockSource &clock() const { return m_clock; }

protected:
    // Recomputes what the view shows from the clock's time and repaints when it changed.
    virtual void refresh() = 0;

    void runningChanged(bool running) override;

private:
    ClockSource &m_clock;
    std::unique_ptr<ClockTimer> m_timer;
};

} // namespace orv
