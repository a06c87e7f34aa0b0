#include "widgets/component_system/renderers/media_component_renderers.h"

#include "widgets/component_system/renderers/renderer_support.h"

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

ComponentViewPtr MediaComponentRenderers::webView(const ComponentBuildContext &context,
                                                  const ComponentPtr &component, const ComponentRenderContext &)
{
    return pendingComponentView(context, *component);
}

ComponentViewPtr MediaComponentRenderers::pdf(const ComponentBuildContext &context, const ComponentPtr &component,
                                              const ComponentRenderContext &)
{
    return pendingComponentView(context, *component);
}

} // namespace orv
