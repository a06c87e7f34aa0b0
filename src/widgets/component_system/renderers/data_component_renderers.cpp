#include "widgets/component_system/renderers/data_component_renderers.h"

#include "models/components/count_up_component.h"
#include "widgets/component_system/renderers/renderer_support.h"
#include "widgets/component_system/views/info/count_up_view.h"

namespace orv {

ComponentViewPtr DataComponentRenderers::countUp(const ComponentBuildContext &context, const ComponentPtr &component,
                                                 const ComponentRenderContext &)
{
    return withModel<CountUpComponent>(context, component, [&](const auto &countUp) {
        return std::make_unique<CountUpView>(countUp, context.clockSource());
    });
}

// The rows below show the placeholder of their type until their views exist: the chart,
// gauge and table views take the component alone; the live stream shows
// videoOfLiveStream(component) through the video view (interactive, active = isActive);
// the audio view takes the component.

ComponentViewPtr DataComponentRenderers::chart(const ComponentBuildContext &context, const ComponentPtr &component,
                                               const ComponentRenderContext &)
{
    return pendingComponentView(context, *component);
}

ComponentViewPtr DataComponentRenderers::gauge(const ComponentBuildContext &context, const ComponentPtr &component,
                                               const ComponentRenderContext &)
{
    return pendingComponentView(context, *component);
}

ComponentViewPtr DataComponentRenderers::tableList(const ComponentBuildContext &context,
                                                   const ComponentPtr &component, const ComponentRenderContext &)
{
    return pendingComponentView(context, *component);
}

ComponentViewPtr DataComponentRenderers::liveStream(const ComponentBuildContext &context,
                                                    const ComponentPtr &component, const ComponentRenderContext &)
{
    return pendingComponentView(context, *component);
}

ComponentViewPtr DataComponentRenderers::audio(const ComponentBuildContext &context, const ComponentPtr &component,
                                               const ComponentRenderContext &)
{
    return pendingComponentView(context, *component);
}

} // namespace orv
