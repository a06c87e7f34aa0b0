#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace orv {

// The frame clock of a page effect: a value that runs from 0 to 1 over a 60-second cycle
// and wraps, advanced on every frame tick (about 60 per second) while running. Stopping
// keeps the value; starting again continues from it. The time source is injectable so
// tests can step the clock without waiting.
class EffectClock : public QObject
{
    Q_OBJECT
public:
    using TimeSource = std::function<std::chrono::nanoseconds()>;
    static constexpr std::chrono::nanoseconds kPeriod = std::chrono::seconds(60);
    static constexpr int kFrameIntervalMs = 16;

    explicit EffectClock(QObject *parent = nullptr);

    // Position in the cycle, [0, 1).
    double value() const;
    // Seconds elapsed in the current cycle, [0, 60).
    double seconds() const;
    void setValue(double value);

    bool isRunning() const { return m_timer.isActive(); }
    void start();
    void stop();

    // Replaces the monotonic time source (tests); takes effect from the next tick.
    void setTimeSource(TimeSource source);
    // Advances by the time since the previous tick and emits ticked(). Does nothing
    // while stopped. The frame timer calls it; tests may call it directly.
    void tick();

signals:
    void ticked();

private:
    TimeSource m_now;
    QTimer m_timer;
    std::chrono::nanoseconds m_position{0}; // within [0, kPeriod)
    std::chrono::nanoseconds m_lastTick{0};
};

} // namespace orv
