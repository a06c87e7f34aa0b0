/*
 * Builds the views for the detail popup, signature pad, survey, video wall, calendar and the duty
 * and meeting schedules. The detail popup always gets its type's pending placeholder. The other
 * functions hand the downcast model to its view together with the mode, and some also pass the
 * active flag or shared state from the build context. The video wall and both schedules check
 * their list first and show an empty-list placeholder with a prompt when it has no entries, in
 * both modes. Lambdas take the model pointer by value and move it into the view.
 */
#include "widgets/component_system/renderers/interaction_component_renderers.h"

#include "models/components/calendar_component.h"
#include "models/components/duty_schedule_component.h"
#include "models/components/meeting_schedule_component.h"
#include "models/components/signature_component.h"
#include "models/components/survey_component.h"
#include "models/components/video_wall_component.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/renderers/renderer_support.h"
#include "widgets/component_system/views/board/calendar_view.h"
#include "widgets/component_system/views/board/duty_schedule_view.h"
#include "widgets/component_system/views/board/meeting_schedule_view.h"
#include "widgets/component_system/views/media/video_wall_view.h"
#include "widgets/component_system/views/signature/signature_pad_view.h"
#include "widgets/component_system/views/survey/survey_view.h"

namespace orv {

// The detail popup shows the placeholder of its type until its view exists (component,
// interactive). The schedules take the mode only so that their lists leave the editor's
// presses to the canvas.

ComponentViewPtr InteractionComponentRenderers::imageTextDetail(const ComponentBuildContext &context,
                                                                const ComponentPtr &component,
                                                                const ComponentRenderContext &)
{
    // The placeholder's icon and label come from the type's built-in definition.
    return pendingComponentView(context, *component);
}

ComponentViewPtr InteractionComponentRenderers::signature(const ComponentBuildContext &context,
                                                          const ComponentPtr &component,
                                                          const ComponentRenderContext &renderContext)
{
    // Cast directly rather than through withModel, so no unsupported-view fallback applies here.
    // The pad also gets the shared signature state from the build context.
    return std::make_unique<SignaturePadView>(std::static_pointer_cast<const SignatureComponent>(component),
                                              renderContext.interactive(), context.signatureShare);
}

ComponentViewPtr InteractionComponentRenderers::survey(const ComponentBuildContext &context,
                                                       const ComponentPtr &component,
                                                       const ComponentRenderContext &renderContext)
{
    // The model pointer is taken by value and moved into the view, which then holds it.
    return withModel<SurveyComponent>(context, component, [&](auto survey) -> ComponentViewPtr {
        return std::make_unique<SurveyView>(context, std::move(survey), renderContext.interactive());
    });
}

ComponentViewPtr InteractionComponentRenderers::videoWall(const ComponentBuildContext &context,
                                                          const ComponentPtr &component,
                                                          const ComponentRenderContext &renderContext)
{
    return withModel<VideoWallComponent>(context, component, [&](auto wall) -> ComponentViewPtr {
        // The empty check comes before the view is built, so VideoWallView is only made with at
        // least one video.
        if (wall->videos.isEmpty())
            return emptyListPlaceholder(context, AppIconGlyph::videoCollection, "请添加视频源");
        // The active flag lets the wall tie playback to whether its page is current.
        return std::make_unique<VideoWallView>(context, std::move(wall), renderContext.interactive(),
                                               renderContext.isActive);
    });
}

ComponentViewPtr InteractionComponentRenderers::calendar(const ComponentBuildContext &context,
                                                         const ComponentPtr &component,
                                                         const ComponentRenderContext &renderContext)
{
    // Unlike the schedules, the calendar has no empty check and always builds its view.
    return withModel<CalendarComponent>(context, component, [&](auto calendar) -> ComponentViewPtr {
        return std::make_unique<CalendarView>(context, std::move(calendar), renderContext.interactive());
    });
}

ComponentViewPtr InteractionComponentRenderers::dutySchedule(const ComponentBuildContext &context,
                                                             const ComponentPtr &component,
                                                             const ComponentRenderContext &renderContext)
{
    return withModel<DutyScheduleComponent>(context, component, [&](auto schedule) -> ComponentViewPtr {
        // An empty shift list gives the placeholder instead of an empty schedule.
        if (schedule->shifts.isEmpty())
            return emptyListPlaceholder(context, AppIconGlyph::eventAvailable, "请添加值班条目");
        return std::make_unique<DutyScheduleView>(context, std::move(schedule), renderContext.interactive());
    });
}

ComponentViewPtr InteractionComponentRenderers::meetingSchedule(const ComponentBuildContext &context,
                                                                const ComponentPtr &component,
                                                                const ComponentRenderContext &renderContext)
{
    return withModel<MeetingScheduleComponent>(context, component, [&](auto schedule) -> ComponentViewPtr {
        // Same rule for meetings: with none listed, the placeholder replaces the view.
        if (schedule->meetings.isEmpty())
            return emptyListPlaceholder(context, AppIconGlyph::meetingRoom, "请添加会议日程");
        return std::make_unique<MeetingScheduleView>(context, std::move(schedule), renderContext.interactive());
    });
}

} // namespace orv
