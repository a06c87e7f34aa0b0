/*
 * Builds the views of the composite components and of the external video inputs. Each renderer
 * gives withModel the model type and a lambda that receives the typed model. List-based components
 * whose list is empty get a placeholder with an icon and a prompt. The rest are built with the
 * interactive flag, plus the action handler or the active state where the view takes one.
 */
#include "widgets/component_system/renderers/advanced_component_renderers.h"

#include "models/components/extension_component.h"
#include "models/components/hotspot_map_component.h"
#include "models/components/mixed_carousel_component.h"
#include "models/components/page_flip_component.h"
#include "models/components/photo_wall_component.h"
#include "models/components/timeline_component.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/renderers/derived_video_component.h"
#include "widgets/component_system/renderers/renderer_support.h"
#include "widgets/component_system/views/board/timeline_view.h"
#include "widgets/component_system/views/book/page_flip_view.h"
#include "widgets/component_system/views/hotspot/hotspot_map_view.h"
#include "widgets/component_system/views/media/camera_view.h"
#include "widgets/component_system/views/media/mixed_carousel_view.h"
#include "widgets/component_system/views/media/video_component_view.h"
#include "widgets/component_system/views/photo_wall/photo_wall_view.h"

namespace orv {


ComponentViewPtr AdvancedComponentRenderers::timeline(const ComponentBuildContext &context,
                                                      const ComponentPtr &component,
                                                      const ComponentRenderContext &renderContext)
{
    return withModel<TimelineComponent>(context, component, [&](const auto &timeline) -> ComponentViewPtr {
        if (timeline->entries.isEmpty())
            return emptyListPlaceholder(context, AppIconGlyph::timeline, "请添加时间轴条目");
        return std::make_unique<TimelineView>(context, timeline, renderContext.interactive());
    });
}

ComponentViewPtr AdvancedComponentRenderers::hotspotMap(const ComponentBuildContext &context,
                                                        const ComponentPtr &component,
                                                        const ComponentRenderContext &renderContext)
{
    // The only renderer here without an empty check. The model is taken by value and moved into
    // the view, which also receives onAction.
    return withModel<HotspotMapComponent>(context, component, [&](auto map) -> ComponentViewPtr {
        return std::make_unique<HotspotMapView>(context, std::move(map), renderContext.interactive(),
                                                renderContext.onAction);
    });
}

ComponentViewPtr AdvancedComponentRenderers::mixedCarousel(const ComponentBuildContext &context,
                                                           const ComponentPtr &component,
                                                           const ComponentRenderContext &renderContext)
{
    return withModel<MixedCarouselComponent>(context, component, [&](const auto &carousel) -> ComponentViewPtr {
        if (carousel->sources.isEmpty())
            return emptyListPlaceholder(context, AppIconGlyph::viewCarousel, "请添加图片或视频");
        // Besides the interactive flag, the carousel also takes isActive from the render context.
        return std::make_unique<MixedCarouselView>(context, carousel, renderContext.interactive(),
                                                   renderContext.isActive);
    });
}

ComponentViewPtr AdvancedComponentRenderers::photoWall(const ComponentBuildContext &context,
                                                       const ComponentPtr &component,
                                                       const ComponentRenderContext &renderContext)
{
    return withModel<PhotoWallComponent>(context, component, [&](const auto &wall) -> ComponentViewPtr {
        if (wall->images.isEmpty())
            return emptyListPlaceholder(context, AppIconGlyph::photoLibrary, "请添加照片");
        return std::make_unique<PhotoWallView>(context, wall, renderContext.interactive());
    });
}

ComponentViewPtr AdvancedComponentRenderers::pageFlip(const ComponentBuildContext &context,
                                                      const ComponentPtr &component,
                                                      const ComponentRenderContext &renderContext)
{
    return withModel<PageFlipComponent>(context, component, [&](const auto &book) -> ComponentViewPtr {
        if (book->pages.isEmpty())
            return emptyListPlaceholder(context, AppIconGlyph::menuBook, "请添加翻书页面");
        // The view is built from a config that PageFlipView::configOf derives from the book and
        // the interactive flag, not from the model itself.
        return std::make_unique<PageFlipView>(context, PageFlipView::configOf(*book, renderContext.interactive()));
    });
}

// A camera shows its capture device in both modes. An HDMI input with a source plays it as
// a looping video without controls; without a source (or once the source is gone) it is
// built afresh as its placeholder.
ComponentViewPtr AdvancedComponentRenderers::externalVideo(const ComponentBuildContext &context,
                                                           const ComponentPtr &component,
                                                           const ComponentRenderContext &renderContext)
{
    return withModel<ExtensionComponent>(context, component, [&](const auto &input) -> ComponentViewPtr {
        // A camera view is built whatever source is configured, with isActive passed along.
        if (input->type() == ComponentType::camera)
            return std::make_unique<CameraView>(context, input, configuredVideoSource(*input), renderContext.isActive);
        // Any type other than camera or hdmi gets the pending view.
        if (input->type() != ComponentType::hdmi)
            return pendingComponentView(context, *input);
        // Turns a component and a render context into video parameters, or nullopt when no source
        // is configured. It reads the source from the value it is given rather than from input,
        // and a value that is not an ExtensionComponent counts as having no source.
        const VideoParameterRule rule = [](const ComponentPtr &value, const ComponentRenderContext &render)
            -> std::optional<VideoViewParameters> {
            auto hdmi = std::dynamic_pointer_cast<const ExtensionComponent>(value);
            const QString source = hdmi ? configuredVideoSource(*hdmi) : QString();
            if (source.isEmpty())
                return std::nullopt;
            return VideoViewParameters{videoOfExternalSource(*hdmi, source), render.interactive(), render.isActive};
        };
        // A null view from build falls back to the HDMI placeholder.
        if (ComponentViewPtr view = VideoComponentView::build(context, rule, component, renderContext))
            return view;
        return emptyListPlaceholder(context, AppIconGlyph::settingsInputHdmi, "HDMI 组件\n请在属性中配置视频源");
    });
}

} // namespace orv
