#pragma once

#include "models/base_component.h"
#include "models/components/meeting_item.h"

namespace orv {

// A list of meetings in stored order (never sorted).
struct MeetingScheduleComponent final
    : ComponentModel<MeetingScheduleComponent, ComponentType::meetingSchedule>
{
    QList<MeetingItem> meetings;
    QString title = QStringLiteral("会议日程");
    bool showDateHeader = true; // a heading before each run of meetings on one date
    Argb headerColor = 0xFF2E7CF6;
    Argb textColor = 0xFF1F2937;
    Argb backgroundColor = 0xFFFFFFFF;
    Argb accentColor = 0xFF2E7CF6;

    template <class F>
    void fields(F &f)
    {
        f("meetings", meetings);
        f("title", title);
        f("showDateHeader", showDateHeader);
        f("headerColor", headerColor);
        f("textColor", textColor);
        f("backgroundColor", backgroundColor);
        f("accentColor", accentColor);
    }
    bool operator==(const MeetingScheduleComponent &) const = default;
};

extern template class ComponentModel<MeetingScheduleComponent, ComponentType::meetingSchedule>;

} // namespace orv
