/*
 * Keeps the cycle position as nanoseconds within the 60-second period and advances it by the
 * elapsed time read from a time source on each frame tick. start() and setTimeSource() reset the
 * last-tick time, so time spent stopped never moves the position.
 */
#include "widgets/effects/effect_clock.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

EffectClock::TimeSource steadyTime()
{
    return [] {
        // This function-local static starts on first use and is shared by every clock that uses
        // the default source, so they all measure from one origin.
        static QElapsedTimer started = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return std::chrono::nanoseconds(started.nsecsElapsed());
    };
}

} // namespace

EffectClock::EffectClock(QObject *parent) : QObject(parent), m_now(steadyTime())
{
    m_timer.setInterval(kFrameIntervalMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &EffectClock::tick);
}

double EffectClock::value() const
{
    return double(m_position.count()) / double(kPeriod.count());
}

double EffectClock::seconds() const
{
    return std::chrono::duration<double>(m_position).count();
}

void EffectClock::setValue(double value)
{
    // fmod keeps the sign of its input, so -0.25 gives -0.25, which the next step shifts to 0.75.
    double v = std::fmod(value, 1.0);
    if (v < 0)
        v += 1.0;
    m_position = std::chrono::nanoseconds(std::llround(v * double(kPeriod.count())));
    // Rounding a value just below 1 can reach the full period (0.9999999999999 * 6e10 rounds to
    // 6e10), so that case wraps to 0.
    if (m_position >= kPeriod)
        m_position = {};
}

void EffectClock::start()
{
    if (m_timer.isActive())
        return;
    m_lastTick = m_now();
    m_timer.start();
}

void EffectClock::stop()
{
    m_timer.stop();
}

void EffectClock::setTimeSource(TimeSource source)
{
    m_now = source ? std::move(source) : steadyTime();
    m_lastTick = m_now();
}

void EffectClock::tick()
{
    if (!m_timer.isActive())
        return;
    const auto now = m_now();
    // A source that steps backwards yields a zero step instead of moving the position back.
    const auto step = std::max(now - m_lastTick, std::chrono::nanoseconds(0));
    m_lastTick = now;
    m_position = (m_position + step) % kPeriod;
    emit ticked();
}

} // namespace orv
