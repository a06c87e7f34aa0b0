#pragma once

#include "widgets/component_system/views/board/schedule_board_view.h"

#include <memory>

namespace orv {

struct MeetingScheduleComponent;

// An agenda of meetings in stored order on a time rail; with headings on, a date heading
// starts each run of adjacent meetings with the same (non-empty) date.
class MeetingScheduleView : public ScheduleBoardView
{
    Q_OBJECT
public:
    MeetingScheduleView(const ComponentBuildContext &context,
                        std::shared_ptr<const MeetingScheduleComponent> schedule, bool interactive);

    // The headings shown, top to bottom.
    QStringList dateHeadings() const;
};

} // namespace orv
