/*
 * Declares the render functions that the registry rows of these six data and media component types
 * point to; the class only groups static functions.
 */
#pragma once

#include "widgets/component_system/component_definition.h"

namespace orv {

// The render functions of the count-up, chart, gauge, table, live stream and audio rows.
class DataComponentRenderers
{
public:
    // Deleted so that the class is never instantiated; the functions are called through the class
    // name.
    DataComponentRenderers() = delete;

    // Each function has the same parameters, matching the registry's render function signature
    // even when one argument goes unused.
    static ComponentViewPtr countUp(const ComponentBuildContext &context, const ComponentPtr &component,
                                    const ComponentRenderContext &renderContext);
    static ComponentViewPtr chart(const ComponentBuildContext &context, const ComponentPtr &component,
                                  const ComponentRenderContext &renderContext);
    static ComponentViewPtr gauge(const ComponentBuildContext &context, const ComponentPtr &component,
                                  const ComponentRenderContext &renderContext);
    static ComponentViewPtr tableList(const ComponentBuildContext &context, const ComponentPtr &component,
                                      const ComponentRenderContext &renderContext);
    // Unlike its siblings, this one builds its view from a derived video model rather than from
    // its own model type.
    static ComponentViewPtr liveStream(const ComponentBuildContext &context, const ComponentPtr &component,
                                       const ComponentRenderContext &renderContext);
    static ComponentViewPtr audio(const ComponentBuildContext &context, const ComponentPtr &component,
                                  const ComponentRenderContext &renderContext);
};

} // namespace orv
