#pragma once

#include <QDateTime>

#include <memory>

namespace orv {

class ClockTimer;

// The time that controllers read and the timers they run. Durations are measured on the
// monotonic clock; the wall clock serves only where a time of day is meant. Production code
// uses system(); tests give a FakeClock and advance it.
class ClockSource
{
public:
    virtual ~ClockSource() = default;

    // Milliseconds on a monotonic clock from a fixed, arbitrary start.
    virtual qint64 elapsedMs() const = 0;
    // The local wall-clock time.
    virtual QDateTime now() const = 0;
    // A new stopped, repeating timer with interval 0.
    virtual std::unique_ptr<ClockTimer> createTimer() = 0;

    // The real clock (QElapsedTimer, QDateTime and QTimer); one per process.
    static ClockSource &system();
};

} // namespace orv
