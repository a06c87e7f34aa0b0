/*
 * Tests FakeClock, which fires ClockTimer objects only inside advance() calls, and the real clock
 * behind ClockSource::system(). recordingTimer ties each timer's timeout to a shared log of name
 * and elapsed milliseconds, and describe turns that log into name@ms tokens so that a whole firing
 * order is checked in one comparison. The fake's wall time moves with advance but can also be set
 * without moving timers or elapsed time.
 */
#include "core/time/clock_timer.h"
#include "support/fake_clock.h"
#include "core/time/system_clock.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace orv;

namespace {

struct Fired
{
    QString name;
    qint64 at;
};

// A timer that records each firing with the clock's time.
std::unique_ptr<ClockTimer> recordingTimer(FakeClock &clock, const QString &name, int interval,
                                           bool singleShot, QList<Fired> &log)
{
    auto timer = clock.createTimer();
    timer->setInterval(interval);
    timer->setSingleShot(singleShot);
    QObject::connect(timer.get(), &ClockTimer::timeout,
                     [&clock, &log, name] { log.append({name, clock.elapsedMs()}); });
    return timer;
}

std::string describe(const QList<Fired> &log)
{
    QStringList out;
    for (const Fired &f : log)
        out << QStringLiteral("%1@%2").arg(f.name).arg(f.at);
    return out.join(QLatin1Char(' ')).toStdString();
}

TEST(FakeClock, FiresDueTimersInOrderAtTheirDueTime)
{
    FakeClock clock;
    QList<Fired> log;
    auto repeat = recordingTimer(clock, QStringLiteral("r"), 300, false, log);
    auto once = recordingTimer(clock, QStringLiteral("s"), 500, true, log);
    auto tie = recordingTimer(clock, QStringLiteral("t"), 600, true, log);
    auto idle = recordingTimer(clock, QStringLiteral("i"), 100, true, log);
    repeat->start();
    once->start();
    tie->start();
    // The idle timer was never started, so only three count as active.
    EXPECT_EQ(clock.activeTimerCount(), 3);

    clock.advance(299);
    EXPECT_TRUE(log.isEmpty());
    // From 299 to 1200, r fires at 300, 600, 900 and 1200, s once at 500, and t at 600.
    clock.advance(901); // to 1200
    // Equal due times (600): the one scheduled first fires first, as with QTimer: "t" was
    // started at 0, "r" rescheduled at 300.
    EXPECT_EQ(describe(log), "r@300 s@500 t@600 r@600 r@900 r@1200");
    EXPECT_EQ(clock.elapsedMs(), 1200);
    EXPECT_FALSE(once->isActive());
    EXPECT_TRUE(repeat->isActive());
    EXPECT_FALSE(idle->isActive());
    EXPECT_EQ(clock.activeTimerCount(), 1);

    // Restarting moves the next due time; stopping ends it.
    log.clear();
    clock.advance(100);
    // At 1300 the restart sets the due time to 1350; the advance to 1420 fires at 1350 and 1400,
    // and after stop the next 1000 ms fire nothing.
    repeat->start(50);
    clock.advance(120);
    repeat->stop();
    clock.advance(1000);
    EXPECT_EQ(describe(log), "r@1350 r@1400");
}

TEST(FakeClock, CallbacksSeeAndChangeTheTimersAtOnce)
{
    FakeClock clock;
    QList<Fired> log;
    auto follow = recordingTimer(clock, QStringLiteral("f"), 40, true, log);
    auto victim = recordingTimer(clock, QStringLiteral("v"), 200, true, log);
    auto zero = recordingTimer(clock, QStringLiteral("z"), 0, true, log);
    std::unique_ptr<ClockTimer> doomed = clock.createTimer();
    doomed->setSingleShot(true);
    auto first = clock.createTimer();
    first->setSingleShot(true);
    // first fires at 100, and within the same advance zero fires right after it at 100 and follow
    // at 140, while victim and doomed never fire.
    QObject::connect(first.get(), &ClockTimer::timeout, [&] {
        log.append({QStringLiteral("first"), clock.elapsedMs()});
        follow->start();  // due at 140, within this advance
        victim->stop();   // was due at 200
        zero->start();    // due now
        doomed.reset();   // destroyed before it fires
    });
    first->start(100);
    victim->start();
    doomed->start(150);
    clock.advance(1000);
    EXPECT_EQ(describe(log), "first@100 z@100 f@140");

    // advance(0) fires what is due now; a zero-interval repeating timer fires once per ms.
    log.clear();
    auto spin = recordingTimer(clock, QStringLiteral("spin"), 0, false, log);
    spin->start();
    // advance(0) fires spin once at 1000; advance(3) then fires it once at each of 1001, 1002 and
    // 1003 rather than looping at one instant.
    clock.advance(0);
    clock.advance(3);
    EXPECT_EQ(describe(log), "spin@1000 spin@1001 spin@1002 spin@1003");
}

TEST(FakeClock, WallClockFollowsTheMonotonicOneAndCanJump)
{
    const QDateTime start(QDate(2026, 3, 5), QTime(23, 59, 59));
    FakeClock clock(start);
    EXPECT_EQ(clock.now(), start);
    clock.advance(1500);
    // 1500 ms after 23:59:59 crosses midnight into the next date at 00:00:00.500.
    EXPECT_EQ(clock.now(), QDateTime(QDate(2026, 3, 6), QTime(0, 0, 0, 500)));

    QList<Fired> log;
    auto timer = recordingTimer(clock, QStringLiteral("t"), 1000, true, log);
    timer->start();
    // Setting the wall time leaves elapsedMs at 1500 and fires nothing; the timer due at 2500
    // fires after one more second, which also moves the new wall time to 08:00:01.
    clock.setNow(QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    EXPECT_EQ(clock.elapsedMs(), 1500);
    EXPECT_TRUE(log.isEmpty());
    clock.advance(1000);
    EXPECT_EQ(describe(log), "t@2500");
    EXPECT_EQ(clock.now(), QDateTime(QDate(2026, 1, 1), QTime(8, 0, 1)));
}

TEST(FakeClock, TimersOutliveTheirClockSafely)
{
    auto clock = std::make_unique<FakeClock>();
    auto timer = clock->createTimer();
    timer->setSingleShot(true);
    int fired = 0;
    QObject::connect(timer.get(), &ClockTimer::timeout, [&] {
        ++fired;
        // Destroying the clock inside its own advance must end the loop after this one firing.
        clock.reset(); // the clock goes while it advances
    });
    timer->start(10);
    clock->advance(100);
    EXPECT_EQ(fired, 1);
    timer->start(); // a timer without its clock just never fires
    timer.reset();
}

TEST(SystemClock, RealTimersAndClocks)
{
    ClockSource &clock = ClockSource::system();
    const qint64 before = clock.elapsedMs();
    const QDateTime wall = QDateTime::currentDateTime();
    // The monotonic time never goes backwards, and the wall time is local and within five seconds
    // of the system time.
    EXPECT_GE(clock.elapsedMs(), before);
    EXPECT_LE(qAbs(clock.now().msecsTo(wall)), 5000);
    EXPECT_EQ(clock.now().timeSpec(), Qt::LocalTime);

    auto timer = clock.createTimer();
    EXPECT_FALSE(timer->isActive());
    // A new real timer is inactive and repeating until told otherwise.
    EXPECT_FALSE(timer->isSingleShot());
    int fired = 0;
    QObject::connect(timer.get(), &ClockTimer::timeout, [&] { ++fired; });
    timer->setSingleShot(true);
    timer->start(0);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 0);
    // A zero-interval single shot fires through the event loop, so events are processed for up to
    // 100 rounds until it has fired.
    for (int i = 0; i < 100 && fired == 0; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->isActive());

    timer->setSingleShot(false);
    timer->start(60000);
    timer->stop();
    EXPECT_FALSE(timer->isActive());
}

} // namespace
