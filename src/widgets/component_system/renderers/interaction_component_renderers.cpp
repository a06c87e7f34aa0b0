#include "widgets/component_system/renderers/interaction_component_renderers.h"

#include "models/components/image_text_detail_component.h"
#include "models/components/signature_component.h"
#include "models/components/survey_component.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/renderers/renderer_support.h"
#include "widgets/component_system/views/detail/image_text_detail_view.h"
#include "widgets/component_system/views/signature/signature_pad_view.h"
#include "widgets/component_system/views/survey/survey_view.h"

namespace orv {

// These rows show the placeholder of their type until their views exist: the calendar
// takes (component, interactive), the video wall
// (component, interactive, isActive), the duty and meeting schedules the component alone.

// The card takes no action callback: its popup's buttons act on the presentation controller.
ComponentViewPtr InteractionComponentRenderers::imageTextDetail(const ComponentBuildContext &context,
                                                                const ComponentPtr &component,
                                                                const ComponentRenderContext &renderContext)
{
    return withModel<ImageTextDetailComponent>(context, component, [&](auto detail) -> ComponentViewPtr {
        return std::make_unique<ImageTextDetailView>(context, std::move(detail), renderContext.interactive());
    });
}

ComponentViewPtr InteractionComponentRenderers::signature(const ComponentBuildContext &context,
                                                          const ComponentPtr &component,
                                                          const ComponentRenderContext &renderContext)
{
    return std::make_unique<SignaturePadView>(std::static_pointer_cast<const SignatureComponent>(component),
                                              renderContext.interactive(), context.signatureShare);
}

ComponentViewPtr InteractionComponentRenderers::survey(const ComponentBuildContext &context,
                                                       const ComponentPtr &component,
                                                       const ComponentRenderContext &renderContext)
{
    return withModel<SurveyComponent>(context, component, [&](auto survey) -> ComponentViewPtr {
        return std::make_unique<SurveyView>(context, std::move(survey), renderContext.interactive());
    });
}

ComponentViewPtr InteractionComponentRenderers::videoWall(const ComponentBuildContext &context,
                                                          const ComponentPtr &component,
                                                          const ComponentRenderContext &)
{
    return pendingComponentView(context, *component);
}

ComponentViewPtr InteractionComponentRenderers::calendar(const ComponentBuildContext &context,
                                                         const ComponentPtr &component,
                                                         const ComponentRenderContext &)
{
    return pendingComponentView(context, *component);
}

ComponentViewPtr InteractionComponentRenderers::dutySchedule(const ComponentBuildContext &context,
                                                             const ComponentPtr &component,
                                                             const ComponentRenderContext &)
{
    return pendingComponentView(context, *component);
}

ComponentViewPtr InteractionComponentRenderers::meetingSchedule(const ComponentBuildContext &context,
                                                                const ComponentPtr &component,
                                                                const ComponentRenderContext &)
{
    return pendingComponentView(context, *component);
}

} // namespace orv
