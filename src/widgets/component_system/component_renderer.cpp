/*
 * Builds component views through the registry and wraps them in a ComponentAnimationView when the
 * component has an effect. update() keeps a view whose wrapping still matches and rebuilds only
 * its content when needed. buildContent turns any render exception into the unsupported view, so
 * one component cannot stop a page.
 */
#include "widgets/component_system/component_renderer.h"

#include "core/debug_print.h"
#include "core/errors/app_exceptions.h"
#include "widgets/component_system/component_animation_view.h"
#include "widgets/component_system/component_registry.h"
#include "widgets/component_system/unsupported_component_view.h"

namespace orv {

ComponentRenderer::ComponentRenderer(const ComponentRegistry &registry, ComponentBuildContext context)
    : m_registry(registry), m_context(std::move(context))
{
}

ComponentViewPtr ComponentRenderer::build(const ComponentPtr &component,
                                          const ComponentRenderContext &renderContext) const
{
    ComponentViewPtr content = buildContent(component, renderContext);
    // Without an effect the content itself is the top item, and update() checks this against the
    // component's effect.
    if (component->animationEffect == ComponentAnimationEffect::none)
        return content;
    return std::make_unique<ComponentAnimationView>(component->animationEffect,
                                                    component->animationDuration, std::move(content));
}

bool ComponentRenderer::update(ComponentView &view, const ComponentPtr &component,
                               const ComponentRenderContext &renderContext) const
{
    auto *animation = qobject_cast<ComponentAnimationView *>(&view);
    const bool animated = component->animationEffect != ComponentAnimationEffect::none;
    // The wrapper, or its absence, decides the item the caller placed, so changing it needs a new
    // view from the caller.
    if (animated != (animation != nullptr))
        return false;
    if (!animation)
        return view.updateComponent(component, renderContext);
    animation->setAnimation(component->animationEffect, component->animationDuration);
    // Only the child is swapped, so the placed wrapper keeps its position and running animation.
    if (!animation->child()->updateComponent(component, renderContext))
        animation->replaceChild(buildContent(component, renderContext));
    return true;
}

ComponentViewPtr ComponentRenderer::buildContent(const ComponentPtr &component,
                                                 const ComponentRenderContext &renderContext) const
{
    // Render functions do not throw for factory-made components; should one still fail,
    // the page keeps going with the component shown as not available.
    try {
        return m_registry.build(m_context, component, renderContext);
    } catch (const std::exception &e) {
        debugPrint(QStringLiteral("---- 组件渲染失败 %1: %2").arg(component->id, describeException(e)));
    }
    // Reached only after a caught exception, which has already been logged with the component's
    // id.
    return std::make_unique<UnsupportedComponentView>(m_context, *component);
}

} // namespace orv
