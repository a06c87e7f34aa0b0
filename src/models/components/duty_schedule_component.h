/*
 * Models a duty roster: a list of shifts plus a title, a today-highlight switch and four colors.
 * The fields template passes each member to a visitor under its JSON key, in a fixed order. The
 * ComponentModel base uses that list to read, write and copy the component.
 */
#pragma once

#include "models/base_component.h"
#include "models/components/duty_shift.h"

namespace orv {

// A list of duty shifts in stored order (never sorted).
struct DutyScheduleComponent final
    : ComponentModel<DutyScheduleComponent, ComponentType::dutySchedule>
{
    QList<DutyShift> shifts;
    QString title = QStringLiteral("值班安排");
    bool showTodayHighlight = true; // shifts dated today are highlighted
    Argb headerColor = 0xFF2E7CF6;
    Argb textColor = 0xFF1F2937;
    Argb backgroundColor = 0xFFFFFFFF;
    Argb accentColor = 0xFF2E7CF6;

    // The strings are the keys the visitor receives, so changing one changes the name under which
    // the member is stored.
    template <class F>
    void fields(F &f)
    {
        f("shifts", shifts);
        f("title", title);
        f("showTodayHighlight", showTodayHighlight);
        f("headerColor", headerColor);
        f("textColor", textColor);
        f("backgroundColor", backgroundColor);
        f("accentColor", accentColor);
    }
    // Shifts are compared element by element with DutyShift's defaulted equality.
    bool operator==(const DutyScheduleComponent &) const = default;
};

// Stops each including file from building its own copy; the source file provides it.
extern template class ComponentModel<DutyScheduleComponent, ComponentType::dutySchedule>;

} // namespace orv
