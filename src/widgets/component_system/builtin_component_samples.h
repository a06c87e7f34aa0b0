#pragma once

#include "models/components/detail_block.h"
#include "models/components/duty_shift.h"
#include "models/components/hotspot_model.h"
#include "models/components/meeting_item.h"
#include "models/components/survey_question.h"
#include "models/components/timeline_entry.h"

namespace orv {

// The sample contents that new components of the list-bearing types start with, so that
// a component placed from the tool panel shows what it does.
struct BuiltInSamples
{
    BuiltInSamples() = delete;

    static TimelineEntry timelineEntry();
    static QList<HotspotModel> hotspots();
    static DetailBlock detailBlock();
    static SurveyQuestion surveyQuestion();
    static QList<DutyShift> dutyShifts();
    static QList<MeetingItem> meetings();
};

} // namespace orv
