#pragma once

#include "core/time/clock_source.h"

namespace orv {

// A clock for tests: time stands still until advance() moves it, and the timers it made
// fire then, in the order they fall due, without any event loop or real waiting.
class FakeClock : public ClockSource
{
public:
    // Starts at elapsedMs() 0 and the given local wall-clock time.
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    ~FakeClock() override;

    qint64 elapsedMs() const override;
    QDateTime now() const override;
    std::unique_ptr<ClockTimer> createTimer() override;

    // Moves both clocks on by `milliseconds` and fires every timer that falls due meanwhile,
    // earliest first (equal times: the one scheduled first, as QTimer does; a repeating
    // timer is rescheduled when it fires). While a timer fires, the clocks
    // stand at its due time; timers started or stopped by a callback take part at once. A
    // repeating timer of interval 0 fires at most once per millisecond. advance(0) fires
    // what is due now.
    void advance(qint64 milliseconds);
    // Sets the wall clock (a jump of the time of day); the monotonic clock and the timers
    // do not move.
    void setNow(const QDateTime &localTime);

    int activeTimerCount() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace orv
