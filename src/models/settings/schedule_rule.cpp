/*
 * Implements ScheduleRule copying and its activity test. The QDateTime overload reduces a time to
 * a Qt weekday (1 Monday to 7 Sunday) and a minute of the day, then defers to the integer
 * overload.
 */
#include "models/settings/schedule_rule.h"

#include <QDateTime>

namespace orv {

ScheduleRule ScheduleRule::copyWith(const ScheduleRuleChanges &c) const
{
    ScheduleRule r = *this;
    if (c.enabled) r.enabled = *c.enabled;
    if (c.startMinutes) r.startMinutes = *c.startMinutes;
    if (c.endMinutes) r.endMinutes = *c.endMinutes;
    if (c.weekdays) r.weekdays = *c.weekdays;
    if (c.targetPageId) r.targetPageId = *c.targetPageId;
    return r;
}

bool ScheduleRule::isActiveAt(const QDateTime &time) const
{
    const QTime t = time.time();
    // 13:45:59 gives minute 825, and the seconds are dropped.
    return isActiveAt(time.date().dayOfWeek(), t.hour() * 60 + t.minute());
}

bool ScheduleRule::isActiveAt(int dayOfWeek, int minuteOfDay) const
{
    if (!enabled)
        return false;
    if (weekdays != 0) {
        // A Wednesday (3) tests bit 2. Days outside 1..7 are never active when any weekday bit is
        // set.
        if (dayOfWeek < 1 || dayOfWeek > 7 || ((weekdays >> (dayOfWeek - 1)) & 1) == 0)
            return false;
    }
    if (endMinutes < startMinutes)
        return minuteOfDay >= startMinutes || minuteOfDay < endMinutes;
    // An equal start and end never matches.
    return minuteOfDay >= startMinutes && minuteOfDay < endMinutes;
}

std::vector<ScheduleRule> jsonScheduleRuleList(const Json &value)
{
    return FieldReader::readRecordList<ScheduleRule>(value);
}

} // namespace orv
