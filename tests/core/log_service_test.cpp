/*
 * Tests LogService with a FakeClock: it keeps only the newest 1000 entries, emits entriesChanged
 * on each add, and stamps each entry with the clock's time at that add. The export is one "[date
 * time] message" line per entry joined by newlines, and clearing empties it.
 */
#include "core/services/log_service.h"
#include "support/fake_clock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orv;

namespace {

TEST(LogService, KeepsTheNewestThousand)
{
    FakeClock clock;
    LogService log(clock);
    QSignalSpy changed(&log, &LogService::entriesChanged);
    // 1001 adds, so the oldest entry "1" is dropped.
    for (int i = 1; i <= 1001; ++i)
        log.add(QString::number(i));
    ASSERT_EQ(log.entries().size(), 1000);
    EXPECT_EQ(log.entries().first().message, "2");
    EXPECT_EQ(log.entries().last().message, "1001");
    // The signal also fires for the add that dropped an entry.
    EXPECT_EQ(changed.count(), 1001);

    log.add(QStringLiteral("1002"));
    EXPECT_EQ(log.entries().size(), 1000);
    EXPECT_EQ(log.entries().first().message, "3");
}

TEST(LogService, ExportsOneStampedLinePerEntry)
{
    FakeClock clock(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)));
    LogService log(clock);
    EXPECT_EQ(log.exportText(), "");

    log.add(QStringLiteral("ready"));
    EXPECT_EQ(log.exportText(), "[2026-03-05 09:07:03] ready");
    EXPECT_EQ(log.entries().first().time, clock.now());

    // A message with a line break stays one entry; the time is the clock's at each add.
    clock.advance(3'600'000 * 14 + 999);
    log.add(QStringLiteral("two\nlines"));
    // A year below 1000 prints as three digits, with no padding.
    clock.setNow(QDateTime(QDate(987, 12, 31), QTime(23, 0, 0)));
    // An empty message still becomes an entry, and its line ends in "] ".
    log.add(QString());
    EXPECT_EQ(log.entries().size(), 3);
    EXPECT_EQ(log.exportText(), "[2026-03-05 09:07:03] ready\n"
                                "[2026-03-05 23:07:03] two\nlines\n"
                                "[987-12-31 23:00:00] ");

    // The spy is attached only now, so it counts just the clears.
    QSignalSpy changed(&log, &LogService::entriesChanged);
    log.clear();
    EXPECT_EQ(log.exportText(), "");
    EXPECT_TRUE(log.entries().isEmpty());
    // Clearing an empty log emits no signal, so the count stays 1.
    log.clear();
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
