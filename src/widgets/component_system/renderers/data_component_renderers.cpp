/*
 * Builds the views for the count-up, chart, gauge, table, live stream and audio components. Every
 * function except the live stream goes through withModel, which downcasts the component to its
 * model type and shows the unsupported view when it is not that type. Chart and table first check
 * for data and show an icon placeholder with a prompt when there is none. The clock-driven views
 * (count-up, gauge, table) take the build context's clock source. The live stream is turned into a
 * derived video model and handed to the shared video view builder.
 */
#include "widgets/component_system/renderers/data_component_renderers.h"

#include "models/components/audio_component.h"
#include "models/components/chart_component.h"
#include "models/components/count_up_component.h"
#include "models/components/gauge_component.h"
#include "models/components/live_stream_component.h"
#include "models/components/table_list_component.h"
#include "models/components/video_component.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/renderers/derived_video_component.h"
#include "widgets/component_system/renderers/renderer_support.h"
#include "widgets/component_system/views/data/chart_view.h"
#include "widgets/component_system/views/data/gauge_view.h"
#include "widgets/component_system/views/data/table_view.h"
#include "widgets/component_system/views/info/count_up_view.h"
#include "widgets/component_system/views/media/audio_view.h"
#include "widgets/component_system/views/media/video_component_view.h"

namespace orv {

ComponentViewPtr DataComponentRenderers::countUp(const ComponentBuildContext &context, const ComponentPtr &component,
                                                 const ComponentRenderContext &)
{
    // The render context is not used here, so the view is the same in the editor and in
    // presentation; only the model and clock source reach it.
    return withModel<CountUpComponent>(context, component, [&](const auto &countUp) {
        return std::make_unique<CountUpView>(countUp, context.clockSource());
    });
}

ComponentViewPtr DataComponentRenderers::chart(const ComponentBuildContext &context, const ComponentPtr &component,
                                               const ComponentRenderContext &renderContext)
{
    return withModel<ChartComponent>(context, component, [&](const auto &chart) -> ComponentViewPtr {
        // The data check comes before the view is made, so ChartView is never built for an empty
        // chart; the placeholder shows in both modes.
        if (!ChartView::hasData(*chart))
            return std::make_unique<ComponentPlaceholder>(context, AppIconGlyph::barChart,
                                                          QStringLiteral("请配置图表数据"));
        return std::make_unique<ChartView>(chart, renderContext.interactive());
    });
}

ComponentViewPtr DataComponentRenderers::gauge(const ComponentBuildContext &context, const ComponentPtr &component,
                                               const ComponentRenderContext &)
{
    return withModel<GaugeComponent>(context, component, [&](const auto &gauge) {
        return std::make_unique<GaugeView>(gauge, context.clockSource());
    });
}

ComponentViewPtr DataComponentRenderers::tableList(const ComponentBuildContext &context,
                                                   const ComponentPtr &component,
                                                   const ComponentRenderContext &renderContext)
{
    // Same pattern as the chart: no data gives a table-icon placeholder, otherwise the view also
    // gets the clock source and the mode.
    return withModel<TableListComponent>(context, component, [&](const auto &table) -> ComponentViewPtr {
        if (!TableView::hasData(*table))
            return std::make_unique<ComponentPlaceholder>(context, AppIconGlyph::tableChart,
                                                          QStringLiteral("请配置表格数据"));
        return std::make_unique<TableView>(table, context.clockSource(), renderContext.interactive());
    });
}

// A live stream plays as a looping video: it loads whenever its page is current, in the
// editor too (paused there).
ComponentViewPtr DataComponentRenderers::liveStream(const ComponentBuildContext &context,
                                                    const ComponentPtr &component,
                                                    const ComponentRenderContext &renderContext)
{
    // The rule turns the component into video parameters for VideoComponentView::build; a
    // component that is not a LiveStreamComponent yields nullopt.
    const VideoParameterRule rule = [](const ComponentPtr &value, const ComponentRenderContext &render)
        -> std::optional<VideoViewParameters> {
        auto stream = std::dynamic_pointer_cast<const LiveStreamComponent>(value);
        if (!stream)
            return std::nullopt;
        // The third field is isActive alone, not gated by interactive() as for stored videos, so
        // the stream loads on the current page in the editor as well; interactive() is still
        // passed as the mode.
        return VideoViewParameters{videoOfLiveStream(*stream), render.interactive(), render.isActive};
    };
    // A null result from build falls through to the unsupported view below.
    if (ComponentViewPtr view = VideoComponentView::build(context, rule, component, renderContext))
        return view;
    return std::make_unique<UnsupportedComponentView>(context, *component);
}

ComponentViewPtr DataComponentRenderers::audio(const ComponentBuildContext &context, const ComponentPtr &component,
                                               const ComponentRenderContext &renderContext)
{
    return withModel<AudioComponent>(context, component, [&](const auto &audio) {
        // Audio also gets the build context and the active flag, so playback can follow whether
        // its page is current.
        return std::make_unique<AudioView>(context, audio, renderContext.interactive(), renderContext.isActive);
    });
}

} // namespace orv
