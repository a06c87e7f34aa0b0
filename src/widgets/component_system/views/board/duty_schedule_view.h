#pragma once

#include "widgets/component_system/views/board/schedule_board_view.h"

#include <memory>

namespace orv {

struct DutyScheduleComponent;

// A roster of duty shifts in stored order; the shifts dated today (its day key, exactly)
// are marked when the highlight is on. Today is read when the view is built.
class DutyScheduleView : public ScheduleBoardView
{
    Q_OBJECT
public:
    DutyScheduleView(const ComponentBuildContext &context, std::shared_ptr<const DutyScheduleComponent> schedule,
                     bool interactive);
};

} // namespace orv
