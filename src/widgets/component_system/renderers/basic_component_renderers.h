#pragma once

#include "widgets/component_system/component_definition.h"

namespace orv {

// The render functions of the basic component types (text, art text, image, button, time),
// as stored in their registry rows.
class BasicComponentRenderers
{
public:
    BasicComponentRenderers() = delete;

    static ComponentViewPtr text(const ComponentBuildContext &context, const ComponentPtr &component,
                                 const ComponentRenderContext &renderContext);
    static ComponentViewPtr artText(const ComponentBuildContext &context, const ComponentPtr &component,
                                    const ComponentRenderContext &renderContext);
    static ComponentViewPtr image(const ComponentBuildContext &context, const ComponentPtr &component,
                                  const ComponentRenderContext &renderContext);
    static ComponentViewPtr button(const ComponentBuildContext &context, const ComponentPtr &component,
                                   const ComponentRenderContext &renderContext);
    static ComponentViewPtr time(const ComponentBuildContext &context, const ComponentPtr &component,
                                 const ComponentRenderContext &renderContext);
};

} // namespace orv
