#include "widgets/component_system/renderers/data_component_renderers.h"

#include "models/components/audio_component.h"
#include "models/components/count_up_component.h"
#include "models/components/live_stream_component.h"
#include "models/components/video_component.h"
#include "widgets/component_system/renderers/derived_video_component.h"
#include "widgets/component_system/renderers/renderer_support.h"
#include "widgets/component_system/views/info/count_up_view.h"
#include "widgets/component_system/views/media/audio_view.h"
#include "widgets/component_system/views/media/video_component_view.h"

namespace orv {

ComponentViewPtr DataComponentRenderers::countUp(const ComponentBuildContext &context, const ComponentPtr &component,
                                                 const ComponentRenderContext &)
{
    return withModel<CountUpComponent>(context, component, [&](const auto &countUp) {
        return std::make_unique<CountUpView>(countUp, context.clockSource());
    });
}

// The rows below show the placeholder of their type until their views exist: the chart,
// gauge and table views take the component alone.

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

// A live stream plays as a looping video: it loads whenever its page is current, in the
// editor too (paused there).
ComponentViewPtr DataComponentRenderers::liveStream(const ComponentBuildContext &context,
                                                    const ComponentPtr &component,
                                                    const ComponentRenderContext &renderContext)
{
    const VideoParameterRule rule = [](const ComponentPtr &value, const ComponentRenderContext &render)
        -> std::optional<VideoViewParameters> {
        auto stream = std::dynamic_pointer_cast<const LiveStreamComponent>(value);
        if (!stream)
            return std::nullopt;
        return VideoViewParameters{videoOfLiveStream(*stream), render.interactive(), render.isActive};
    };
    if (ComponentViewPtr view = VideoComponentView::build(context, rule, component, renderContext))
        return view;
    return std::make_unique<UnsupportedComponentView>(context, *component);
}

ComponentViewPtr DataComponentRenderers::audio(const ComponentBuildContext &context, const ComponentPtr &component,
                                               const ComponentRenderContext &renderContext)
{
    return withModel<AudioComponent>(context, component, [&](const auto &audio) {
        return std::make_unique<AudioView>(context, audio, renderContext.interactive(), renderContext.isActive);
    });
}

} // namespace orv
