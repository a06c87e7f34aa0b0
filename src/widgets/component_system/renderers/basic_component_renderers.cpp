#include "widgets/component_system/renderers/basic_component_renderers.h"

#include "models/components/art_text_component.h"
#include "models/components/button_component.h"
#include "models/components/image_component.h"
#include "models/components/text_component.h"
#include "widgets/component_system/rendering_helpers.h"
#include "widgets/component_system/unsupported_component_view.h"
#include "widgets/component_system/views/basic/art_text_view.h"
#include "widgets/component_system/views/basic/button_component_view.h"
#include "widgets/component_system/views/basic/text_component_view.h"

namespace orv {

namespace {

// The component as its model; the registry pairs them, so a mismatch only shows the
// unsupported view instead of failing.
template <class T, class Build>
ComponentViewPtr withModel(const ComponentBuildContext &context, const ComponentPtr &component, Build build)
{
    if (auto model = std::dynamic_pointer_cast<const T>(component))
        return build(model);
    return std::make_unique<UnsupportedComponentView>(context, *component);
}

} // namespace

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
        return std::make_unique<ButtonComponentView>(context, button, renderContext);
    });
}

} // namespace orv
