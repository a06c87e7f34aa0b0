#pragma once

#include "models/field_io.h"

class QDateTime;

namespace orv {

struct ScheduleRuleChanges;

// A time-of-day rule: within a weekly window it sends the presentation to a page.
struct ScheduleRule : JsonRecordBase<ScheduleRule>
{
    bool enabled = true;
    int startMinutes = 540; // minutes after local midnight, included
    int endMinutes = 1080;  // excluded; less than startMinutes runs over midnight
    // Bit 0 Monday ... bit 6 Sunday; 0 means every day; higher bits have no effect.
    std::int64_t weekdays = 0;
    QString targetPageId; // empty: the home page

    template <class F>
    void fields(F &f)
    {
        f("enabled", enabled);
        f("startMinutes", startMinutes, Range{0, 1439});
        f("endMinutes", endMinutes, Range{0, 1439});
        f("weekdays", weekdays);
        f("targetPageId", targetPageId);
    }

    // Given values replace fields; no clamps.
    ScheduleRule copyWith(const ScheduleRuleChanges &changes) const;

    // Whether the rule is active at a wall-clock time, taken in the time's own zone
    // (pass local time). Seconds are ignored; the weekday is that of the given date,
    // also in the part of a window that runs past midnight.
    bool isActiveAt(const QDateTime &time) const;
    bool isActiveAt(int dayOfWeek, int minuteOfDay) const;

    bool operator==(const ScheduleRule &) const = default;
};

struct ScheduleRuleChanges
{
    std::optional<bool> enabled;
    std::optional<int> startMinutes;
    std::optional<int> endMinutes;
    std::optional<std::int64_t> weekdays;
    std::optional<QString> targetPageId;
};

// The scheduleRules value: object items of an array, in order; anything else is empty.
std::vector<ScheduleRule> jsonScheduleRuleList(const Json &value);

} // namespace orv
