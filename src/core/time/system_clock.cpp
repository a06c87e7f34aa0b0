/*
 * Implements the clock interface with Qt timing. A QElapsedTimer gives monotonic milliseconds, and
 * now() gives the local date and time. Timers are backed by QTimer and forward its timeout signal.
 */
#include "core/time/system_clock.h"

#include "core/time/clock_timer.h"

#include <QTimer>

namespace orv {

namespace {

class SystemTimer : public ClockTimer
{
public:
    SystemTimer()
    {
        // Precise timers aim for millisecond accuracy rather than coarse timer grouping.
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &ClockTimer::timeout);
    }

    // Negative intervals are clamped to 0.
    void setInterval(int milliseconds) override { m_timer.setInterval(qMax(milliseconds, 0)); }
    int interval() const override { return m_timer.interval(); }
    void setSingleShot(bool singleShot) override { m_timer.setSingleShot(singleShot); }
    bool isSingleShot() const override { return m_timer.isSingleShot(); }
    bool isActive() const override { return m_timer.isActive(); }
    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

} // namespace

ClockSource &ClockSource::system()
{
    // Created on the first call and shared afterwards; elapsedMs() counts from that first call.
    static SystemClock clock;
    return clock;
}

SystemClock::SystemClock()
{
    m_elapsed.start();
}

qint64 SystemClock::elapsedMs() const
{
    return m_elapsed.elapsed();
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

std::unique_ptr<ClockTimer> SystemClock::createTimer()
{
    // A fresh QTimer is stopped, repeating and at interval 0, as createTimer() promises.
    return std::make_unique<SystemTimer>();
}

} // namespace orv
