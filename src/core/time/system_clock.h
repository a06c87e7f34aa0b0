#pragma once

#include "core/time/clock_source.h"

#include <QElapsedTimer>

namespace orv {

// The real clock: QElapsedTimer for durations, QDateTime for the time of day and precise
// QTimers.
class SystemClock : public ClockSource
{
public:
    SystemClock();

    qint64 elapsedMs() const override;
    QDateTime now() const override;
    std::unique_ptr<ClockTimer> createTimer() override;

private:
    QElapsedTimer m_elapsed;
};

} // namespace orv
