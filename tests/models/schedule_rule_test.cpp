/*
 * Checks ScheduleRule's time-window matching and copyWith. Rules are built by copying a default
 * rule with a start and end minute of the day and a weekday mask. They are then asked whether they
 * are active at local date-times counted in days from a Monday.
 */
#include "models/settings/schedule_rule.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// The weekdays default of 0 does not block the Monday checks below that use it.
ScheduleRule rule(int start, int end, std::int64_t weekdays = 0)
{
    return ScheduleRule().copyWith(
        {.startMinutes = start, .endMinutes = end, .weekdays = weekdays});
}

// 2024-03-04 is a Monday.
QDateTime at(int dayOffset, int h, int m, int s = 0)
{
    return QDateTime(QDate(2024, 3, 4).addDays(dayOffset), QTime(h, m, s));
}

TEST(ScheduleRule, ActivityTable)
{
    // The window is minutes of the day, with start included, end excluded and seconds ignored.
    // When start is after end the window wraps past midnight, and equal ends never match. In the
    // mask bit 0 is Monday, so 31 is Monday to Friday, 64 is Sunday and 128 names no day. The
    // Friday overnight rows show the morning part is judged by its own calendar day: 05:00 on
    // Friday matches, 05:00 on Saturday does not.
    const struct
    {
        ScheduleRule rule;
        QDateTime time;
        bool active;
        const char *what;
    } cases[] = {
        {rule(540, 1080), at(0, 8, 59), false, "before the window"},
        {rule(540, 1080), at(0, 9, 0), true, "start included"},
        {rule(540, 1080), at(0, 17, 59, 59), true, "seconds ignored"},
        {rule(540, 1080), at(0, 18, 0), false, "end excluded"},
        {rule(1320, 360), at(0, 23, 30), true, "overnight, evening"},
        {rule(1320, 360), at(0, 5, 59), true, "overnight, morning"},
        {rule(1320, 360), at(0, 6, 0), false, "overnight, end excluded"},
        {rule(1320, 360), at(0, 12, 0), false, "overnight, midday"},
        {rule(600, 600), at(0, 10, 0), false, "start equals end"},
        {rule(600, 600), at(0, 0, 0), false, "start equals end, midnight"},
        {rule(0, 1439, 31), at(4, 12, 0), true, "Mon-Fri on Friday"},
        {rule(0, 1439, 31), at(5, 12, 0), false, "Mon-Fri on Saturday"},
        {rule(0, 1439, 31), at(6, 12, 0), false, "Mon-Fri on Sunday"},
        {rule(0, 1439, 64), at(6, 12, 0), true, "Sunday only on Sunday"},
        {rule(0, 1439, 64), at(0, 12, 0), false, "Sunday only on Monday"},
        {rule(0, 1439, 128), at(6, 12, 0), false, "bit outside the week, Sunday"},
        {rule(0, 1439, 128), at(0, 12, 0), false, "bit outside the week, Monday"},
        {rule(1320, 360, 16), at(4, 23, 0), true, "Friday overnight, Friday evening"},
        {rule(1320, 360, 16), at(4, 5, 0), true, "Friday overnight, Friday 05:00"},
        {rule(1320, 360, 16), at(5, 5, 0), false, "Friday overnight, Saturday 05:00"},
        {ScheduleRule().copyWith({.enabled = false}), at(0, 10, 0), false, "disabled"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.rule.isActiveAt(c.time), c.active) << c.what;
}

TEST(ScheduleRule, CopyWithAppliesNoClamps)
{
    const auto r = ScheduleRule().copyWith(
        {.startMinutes = 5000, .targetPageId = QStringLiteral("p")});
    // copyWith keeps 5000 as given and leaves unnamed fields at their defaults, while reading back
    // through fromJson clamps the start to 1439.
    EXPECT_EQ(r.startMinutes, 5000);
    EXPECT_EQ(r.endMinutes, 1080);
    EXPECT_EQ(r.targetPageId, "p");
    EXPECT_EQ(ScheduleRule::fromJson(r.toJson()).startMinutes, 1439);
}

} // namespace
