#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace orv {

class ClockSource;
class ClockTimer;
class ScrollViewport;
struct TimelineComponent;

// The moving parts of a timeline: the list's scroll position, the pending auto-scroll step,
// the highlighted entry and the length of one entry along the axis.
class TimelineViewState : public QObject
{
    Q_OBJECT
public:
    static constexpr int kScrollMs = 620;

    TimelineViewState(ClockSource &clock, bool interactive);
    ~TimelineViewState() override;

    // The entries that share the visible length: maxVisibleItems when it is above 0 and
    // below the number of entries, else all of them (0 without entries).
    static int visibleCount(const TimelineComponent &timeline);

    void setComponent(std::shared_ptr<const TimelineComponent> timeline) { m_timeline = std::move(timeline); }
    void setScroll(ScrollViewport *scroll) { m_scroll = scroll; }
    ScrollViewport *scroll() const { return m_scroll; }

    // Cancels the pending step and, when auto-scroll is on and entries show, arms the next.
    void scheduleAutoScroll();
    // One step: an entry further, exactly to the end within 1 of it, from the end back to 0,
    // animated over 620 ms; the next step is armed once it arrived.
    void advanceScroll();
    bool hasPendingStep() const;
    int pendingStepMs() const;

    // Toggles the highlight of an entry (interactive only); true when it changed.
    bool select(int index);
    std::optional<int> selectedIndex() const { return m_selected; }

    double step() const { return m_step; }
    void setStep(double step) { m_step = step; }

private:
    std::shared_ptr<const TimelineComponent> m_timeline;
    QPointer<ScrollViewport> m_scroll;
    std::unique_ptr<ClockTimer> m_timer;
    bool m_interactive;
    std::optional<int> m_selected;
    double m_step = 1;
};

} // namespace orv
