/*
 * Builds the views for stored video, image carousel, web page and PDF components. Video goes
 * through VideoComponentView::build with a rule that maps the component to view parameters. The
 * other three use withModel and pass the mode and active flag to their view, so each view can tie
 * loading or playback to the page being current.
 */
#include "widgets/component_system/renderers/media_component_renderers.h"

#include "models/components/image_carousel_component.h"
#include "models/components/pdf_component.h"
#include "models/components/video_component.h"
#include "models/components/web_view_component.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/renderers/renderer_support.h"
#include "widgets/component_system/views/document/pdf_component_view.h"
#include "widgets/component_system/views/media/image_carousel_component_view.h"
#include "widgets/component_system/views/media/video_component_view.h"
#include "widgets/component_system/views/web/web_view_component_view.h"

namespace orv {

// A stored video loads only in presentation, on the current page; its view is keyed
// "video-" followed by the component's id.
ComponentViewPtr MediaComponentRenderers::video(const ComponentBuildContext &context, const ComponentPtr &component,
                                                const ComponentRenderContext &renderContext)
{
    // Yields nullopt for anything that is not a VideoComponent, which leaves build with nothing to
    // show.
    const VideoParameterRule rule = [](const ComponentPtr &value, const ComponentRenderContext &render)
        -> std::optional<VideoViewParameters> {
        auto video = std::dynamic_pointer_cast<const VideoComponent>(value);
        if (!video)
            return std::nullopt;
        // The load flag is isActive && interactive(), so in the editor it is always false: for
        // example an active page in the editor gives false, while an active page in presentation
        // gives true.
        return VideoViewParameters{video, render.interactive(), render.isActive && render.interactive()};
    };
    if (ComponentViewPtr view = VideoComponentView::build(context, rule, component, renderContext))
        return view;
    // Reached when the rule or the builder produces no view.
    return std::make_unique<UnsupportedComponentView>(context, *component);
}

ComponentViewPtr MediaComponentRenderers::imageCarousel(const ComponentBuildContext &context,
                                                        const ComponentPtr &component,
                                                        const ComponentRenderContext &renderContext)
{
    // The carousel gets the active flag, so cycling can follow whether its page is current.
    return withModel<ImageCarouselComponent>(context, component, [&](const auto &carousel) {
        return std::make_unique<ImageCarouselComponentView>(context, carousel, renderContext.interactive(),
                                                            renderContext.isActive);
    });
}

// Page views key every view by its component's id, so these keep their state (browser,
// document) while the same component is updated.
ComponentViewPtr MediaComponentRenderers::webView(const ComponentBuildContext &context,
                                                  const ComponentPtr &component,
                                                  const ComponentRenderContext &renderContext)
{
    // The model is moved into the view, so the view keeps the shared pointer for its lifetime.
    return withModel<WebViewComponent>(context, component, [&](auto web) {
        return std::make_unique<WebViewComponentView>(context, std::move(web), renderContext.interactive(),
                                                      renderContext.isActive);
    });
}

ComponentViewPtr MediaComponentRenderers::pdf(const ComponentBuildContext &context, const ComponentPtr &component,
                                              const ComponentRenderContext &renderContext)
{
    // The PDF view is built the same way as the web view: context, model, mode and active flag.
    return withModel<PdfComponent>(context, component, [&](auto pdf) {
        return std::make_unique<PdfComponentView>(context, std::move(pdf), renderContext.interactive(),
                                                  renderContext.isActive);
    });
}

} // namespace orv
