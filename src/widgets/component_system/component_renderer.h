#pragma once

#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/component_view.h"

#include "models/base_component.h"

namespace orv {

class ComponentRegistry;

// The one way from a component to its view, on the editor's canvas and on presentation
// pages alike: the registry's view of the component's type, inside the looping animation
// when the component has one. It does not place the view: the caller applies position,
// size, rotation, opacity and stacking (placeComponentView).
class ComponentRenderer
{
public:
    ComponentRenderer(const ComponentRegistry &registry, ComponentBuildContext context);

    const ComponentBuildContext &context() const { return m_context; }

    // A new view without parent, owned by the caller. Never throws for a component that
    // the factory produced.
    ComponentViewPtr build(const ComponentPtr &component,
                           const ComponentRenderContext &renderContext) const;

    // Hands a new value of the component (same id) to the view that build() made for an
    // earlier value. Returns true when the view now shows it: the animation follows a new
    // effect or duration from its current value, and a view that keeps state takes the
    // value itself (a view that does not is rebuilt under the animation). Returns false
    // when the animation must be added or removed; the caller then replaces the view with
    // a new build().
    bool update(ComponentView &view, const ComponentPtr &component,
                const ComponentRenderContext &renderContext) const;

private:
    ComponentViewPtr buildContent(const ComponentPtr &component,
                                  const ComponentRenderContext &renderContext) const;

    const ComponentRegistry &m_registry;
    ComponentBuildContext m_context;
};

} // namespace orv
