#include "widgets/component_system/renderers/data_component_renderers.h"

#include "models/components/chart_component.h"
#include "models/components/count_up_component.h"
#include "models/components/gauge_component.h"
#include "models/components/table_list_component.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/renderers/renderer_support.h"
#include "widgets/component_system/views/data/chart_view.h"
#include "widgets/component_system/views/data/gauge_view.h"
#include "widgets/component_system/views/data/table_view.h"
#include "widgets/component_system/views/info/count_up_view.h"

namespace orv {

ComponentViewPtr DataComponentRenderers::countUp(const ComponentBuildContext &context, const ComponentPtr &component,
                                                 const ComponentRenderContext &)
{
    return withModel<CountUpComponent>(context, component, [&](const auto &countUp) {
        return std::make_unique<CountUpView>(countUp, context.clockSource());
    });
}

ComponentViewPtr DataComponentRenderers::chart(const ComponentBuildContext &context, const ComponentPtr &component,
                                               const ComponentRenderContext &renderContext)
{
    return withModel<ChartComponent>(context, component, [&](const auto &chart) -> ComponentViewPtr {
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
    return withModel<TableListComponent>(context, component, [&](const auto &table) -> ComponentViewPtr {
        if (!TableView::hasData(*table))
            return std::make_unique<ComponentPlaceholder>(context, AppIconGlyph::tableChart,
                                                          QStringLiteral("请配置表格数据"));
        return std::make_unique<TableView>(table, context.clockSource(), renderContext.interactive());
    });
}

// The rows below show the placeholder of their type until their views exist: the live
// stream shows videoOfLiveStream(component) through the video view (interactive, active =
// isActive); the audio view takes the component.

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
