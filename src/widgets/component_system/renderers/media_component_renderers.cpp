#include "widgets/component_system/renderers/media_component_renderers.h"

#include "models/components/pdf_component.h"
#include "models/components/web_view_component.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/renderers/renderer_support.h"
#include "widgets/component_system/views/document/pdf_component_view.h"
#include "widgets/component_system/views/web/web_view_component_view.h"

namespace orv {

// These rows show the placeholder of their type until their views exist. Each view will
// take the component, interactive and active = isActive; the video, web page and PDF views
// are keyed "video-", "web-" and "pdf-" followed by the component's id.

ComponentViewPtr MediaComponentRenderers::video(const ComponentBuildContext &context, const ComponentPtr &component,
                                                const ComponentRenderContext &)
{
    return pendingComponentView(context, *component);
}

ComponentViewPtr MediaComponentRenderers::imageCarousel(const ComponentBuildContext &context,
                                                        const ComponentPtr &component,
                                                        const ComponentRenderContext &)
{
    return pendingComponentView(context, *component);
}

// Page views key every view by its component's id, so these keep their state (browser,
// document) while the same component is updated.
ComponentViewPtr MediaComponentRenderers::webView(const ComponentBuildContext &context,
                                                  const ComponentPtr &component,
                                                  const ComponentRenderContext &renderContext)
{
    return withModel<WebViewComponent>(context, component, [&](auto web) {
        return std::make_unique<WebViewComponentView>(context, std::move(web), renderContext.interactive(),
                                                      renderContext.isActive);
    });
}

ComponentViewPtr MediaComponentRenderers::pdf(const ComponentBuildContext &context, const ComponentPtr &component,
                                              const ComponentRenderContext &renderContext)
{
    return withModel<PdfComponent>(context, component, [&](auto pdf) {
        return std::make_unique<PdfComponentView>(context, std::move(pdf), renderContext.interactive(),
                                                  renderContext.isActive);
    });
}

} // namespace orv
