/*
 * Implements FakeClock over a State that the clock and every timer it creates share, so timers can
 * outlive the clock and advance() survives a callback that destroys it. Each FakeTimer adds itself
 * to State::timers when built and removes itself when destroyed. advance() repeatedly asks nextDue
 * for the active timer with the smallest due time up to the target, breaking ties by the sequence
 * number taken at each scheduling; it sets the elapsed time to that due time and fires the timer.
 * The wall clock is derived from the elapsed time and a base that setNow() records.
 */
#include "support/fake_clock.h"

#include "core/time/clock_timer.h"

#include <algorithm>
#include <vector>

namespace orv {

namespace {

// Declared early because State keeps pointers to timers.
class FakeTimer;

} // namespace

struct FakeClock::State
{
    qint64 elapsed = 0;
    QDateTime wallBase;    // the wall clock at elapsed == wallBaseAt
    qint64 wallBaseAt = 0;
    // Counter handed out at each scheduling; a lower value means scheduled earlier and wins ties
    // in nextDue.
    quint64 nextSequence = 1;
    std::vector<FakeTimer *> timers;
};

namespace {

class FakeTimer : public ClockTimer
{
public:
    explicit FakeTimer(std::shared_ptr<FakeClock::State> state) : m_state(std::move(state))
    {
        m_state->timers.push_back(this);
    }
    // Removing the pointer keeps advance() from ever firing a destroyed timer.
    ~FakeTimer() override { std::erase(m_state->timers, this); }

    void setInterval(int milliseconds) override { m_interval = qMax(milliseconds, 0); }
    int interval() const override { return m_interval; }
    void setSingleShot(bool singleShot) override { m_singleShot = singleShot; }
    bool isSingleShot() const override { return m_singleShot; }
    bool isActive() const override { return m_active; }

    void start() override
    {
        m_active = true;
        // Restarting a running timer schedules it again from the current elapsed time with a new
        // sequence, so it goes behind other timers due at the same moment.
        schedule(m_state->elapsed + m_interval);
    }
    void stop() override { m_active = false; }

    qint64 dueAt() const { return m_dueAt; }
    quint64 sequence() const { return m_sequence; }

    // Updates the schedule and emits; `this` may be gone when it returns.
    void fire()
    {
        // The schedule is updated before emitting because the callback may stop, restart or delete
        // this timer. A repeating timer moves on from its previous due time by at least 1 ms: with
        // interval 0 and due at 5 it next falls due at 6, so advance() cannot loop forever at one
        // instant.
        if (m_singleShot)
            m_active = false;
        else
            schedule(m_dueAt + qMax(m_interval, 1));
        emit timeout();
    }

private:
    void schedule(qint64 dueAt)
    {
        m_dueAt = dueAt;
        m_sequence = m_state->nextSequence++;
    }

    std::shared_ptr<FakeClock::State> m_state;
    int m_interval = 0;
    bool m_singleShot = false;
    bool m_active = false;
    qint64 m_dueAt = 0;
    quint64 m_sequence = 0;
};

FakeTimer *nextDue(const FakeClock::State &state, qint64 until)
{
    FakeTimer *best = nullptr;
    for (FakeTimer *timer : state.timers) {
        // A stopped timer keeps its old due time, so it is filtered out by its activity, not by
        // its time.
        if (!timer->isActive() || timer->dueAt() > until)
            continue;
        if (!best || timer->dueAt() < best->dueAt()
            || (timer->dueAt() == best->dueAt() && timer->sequence() < best->sequence()))
            best = timer;
    }
    return best;
}

} // namespace

FakeClock::FakeClock(QDateTime start) : m_state(std::make_shared<State>())
{
    m_state->wallBase = std::move(start);
}

FakeClock::~FakeClock() = default;

qint64 FakeClock::elapsedMs() const
{
    return m_state->elapsed;
}

QDateTime FakeClock::now() const
{
    // For example, setNow(T) at elapsed 1000 followed by advance(500) gives T plus 500 ms.
    return m_state->wallBase.addMSecs(m_state->elapsed - m_state->wallBaseAt);
}

std::unique_ptr<ClockTimer> FakeClock::createTimer()
{
    return std::make_unique<FakeTimer>(m_state);
}

void FakeClock::advance(qint64 milliseconds)
{
    // Held locally: a callback may destroy this clock.
    const std::shared_ptr<State> state = m_state;
    // A negative amount counts as 0. The target is fixed once, so a timer scheduled by a callback
    // beyond it waits for a later advance().
    const qint64 target = state->elapsed + qMax<qint64>(milliseconds, 0);
    while (FakeTimer *timer = nextDue(*state, target)) {
        // qMax keeps the monotonic clock from moving backwards.
        state->elapsed = qMax(state->elapsed, timer->dueAt());
        timer->fire();
    }
    // After the last due timer fires, time moves on to the target even if no timer fired at all.
    state->elapsed = target;
}

void FakeClock::setNow(const QDateTime &localTime)
{
    m_state->wallBase = localTime;
    m_state->wallBaseAt = m_state->elapsed;
}

int FakeClock::activeTimerCount() const
{
    return int(std::count_if(m_state->timers.begin(), m_state->timers.end(),
                             [](const FakeTimer *timer) { return timer->isActive(); }));
}

} // namespace orv
