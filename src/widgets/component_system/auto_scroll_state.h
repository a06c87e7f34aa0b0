#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace orv {

class ClockSource;
class ClockTimer;

// A scroll position that a 50 ms timer moves by itself at a speed in units per second,
// starting again from 0 where the next step would reach the end (tables, photo walls).
class AutoScrollState : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 50;

    // stillShown: asked on every tick; false skips it (and may stop the timer).
    AutoScrollState(ClockSource &clock, std::function<bool()> stillShown);
    ~AutoScrollState() override;

    double offset() const { return m_offset; }
    double maxOffset() const { return m_maxOffset; }
    double speed() const { return m_speed; }
    bool timerActive() const;

    // The scroll extent once laid out (negative: not laid out yet).
    void setMaxOffset(double maxOffset);
    // Moves to the offset, kept within 0..maxOffset.
    void scrollTo(double offset);

    // Cancels the running timer; when speed > 0 starts a new one.
    void startAutoScroll(double speed);
    void stopAutoScroll();
    // One step: speed / 20 further, back to 0 where the step would reach the end.
    void tick();

signals:
    void offsetChanged();

private:
    std::function<bool()> m_stillShown;
    std::unique_ptr<ClockTimer> m_timer;
    double m_offset = 0;
    double m_maxOffset = -1;
    double m_speed = 0;
};

} // namespace orv
