#include "widgets/component_system/renderers/interaction_component_renderers.h"

#include "widgets/component_system/renderers/renderer_support.h"

namespace orv {

// These rows show the placeholder of their type until their views exist: the detail
// popup, signature pad, survey and calendar take (component, interactive), the video wall
// (component, interactive, isActive), the duty and meeting schedules the component alone.

ComponentViewPtr InteractionComponentRenderers::imageTextDetail(const ComponentBuildContext &context,
                                                                const ComponentPtr &component,
                                                                const ComponentRenderContext &)
{
    return pendingComponentView(context, *component);
}

ComponentViewPtr InteractionComponentRenderers::signature(const ComponentBuildContext &context,
                                                          const ComponentPtr &component,
                                                          const ComponentRenderContext &)
{
    return pendingComponentView(context, *component);
}

ComponentViewPtr InteractionComponentRenderers::survey(const ComponentBuildContext &context,
                                                       const ComponentPtr &component, const ComponentRenderContext &)
{
    return pendingComponentView(context, *component);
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
