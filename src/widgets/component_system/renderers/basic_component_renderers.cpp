/*
 * Builds the views of the basic components: text, art text, image, button and time. Each renderer
 * lets withModel supply the typed model. All but the button wrap their view with
 * wrapComponentAction, which gets the model's action, whether the render is interactive, and the
 * onAction handler. The button view takes the whole render context itself.
 */
#include "widgets/component_system/renderers/basic_component_renderers.h"

#include "models/components/art_text_component.h"
#include "models/components/button_component.h"
#include "models/components/image_component.h"
#include "models/components/text_component.h"
#include "models/components/time_component.h"
#include "widgets/component_system/rendering_helpers.h"
#include "widgets/component_system/renderers/renderer_support.h"
#include "widgets/component_system/views/basic/art_text_view.h"
#include "widgets/component_system/views/basic/button_component_view.h"
#include "widgets/component_system/views/basic/text_component_view.h"
#include "widgets/component_system/views/info/live_time_view.h"

namespace orv {

ComponentViewPtr BasicComponentRenderers::text(const ComponentBuildContext &context,
                                               const ComponentPtr &component,
                                               const ComponentRenderContext &renderContext)
{
    return withModel<TextComponent>(context, component, [&](const auto &text) {
        return wrapComponentAction(text->action, std::make_unique<TextComponentView>(text),
                                   renderContext.interactive(), renderContext.onAction);
    });
}

ComponentViewPtr BasicComponentRenderers::artText(const ComponentBuildContext &context,
                                                  const ComponentPtr &component,
                                                  const ComponentRenderContext &renderContext)
{
    return withModel<ArtTextComponent>(context, component, [&](const auto &art) {
        return wrapComponentAction(art->action, std::make_unique<ArtTextView>(art),
                                   renderContext.interactive(), renderContext.onAction);
    });
}

ComponentViewPtr BasicComponentRenderers::image(const ComponentBuildContext &context,
                                                const ComponentPtr &component,
                                                const ComponentRenderContext &renderContext)
{
    return withModel<ImageComponent>(context, component, [&](const auto &image) {
        // The image view comes from buildConfiguredImage with the model's radius, fit and source,
        // rather than from a view class of its own.
        return wrapComponentAction(image->action,
                                   buildConfiguredImage(context, image->radius, image->fit, image->source),
                                   renderContext.interactive(), renderContext.onAction);
    });
}

ComponentViewPtr BasicComponentRenderers::button(const ComponentBuildContext &context,
                                                 const ComponentPtr &component,
                                                 const ComponentRenderContext &renderContext)
{
    return withModel<ButtonComponent>(context, component, [&](const auto &button) -> ComponentViewPtr {
        // Not wrapped: ButtonComponentView receives the build context and the full render context.
        // The explicit return type converts the unique_ptr to ComponentViewPtr.
        return std::make_unique<ButtonComponentView>(context, button, renderContext);
    });
}

ComponentViewPtr BasicComponentRenderers::time(const ComponentBuildContext &context,
                                               const ComponentPtr &component,
                                               const ComponentRenderContext &renderContext)
{
    return withModel<TimeComponent>(context, component, [&](const auto &time) {
        // Besides its model, the time view is given the build context's clock source.
        return wrapComponentAction(time->action, std::make_unique<LiveTimeView>(time, context.clockSource()),
                                   renderContext.interactive(), renderContext.onAction);
    });
}

} // namespace orv
