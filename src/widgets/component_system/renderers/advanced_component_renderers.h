/*
 * Declares the render functions of the composite and external-video components as static members
 * of a class that cannot be instantiated. All six share one signature: they take the build
 * context, the component and the render context, and return the built view.
 */
#pragma once

#include "widgets/component_system/component_definition.h"

namespace orv {

// The render functions of the timeline, hotspot map, mixed carousel, photo wall and
// page-flip rows, and of the external video sources (camera, HDMI).
class AdvancedComponentRenderers
{
public:
    // Deleted, so the class serves only to group the static renderers.
    AdvancedComponentRenderers() = delete;

    static ComponentViewPtr timeline(const ComponentBuildContext &context, const ComponentPtr &component,
                                     const ComponentRenderContext &renderContext);
    static ComponentViewPtr hotspotMap(const ComponentBuildContext &context, const ComponentPtr &component,
                                       const ComponentRenderContext &renderContext);
    static ComponentViewPtr mixedCarousel(const ComponentBuildContext &context, const ComponentPtr &component,
                                          const ComponentRenderContext &renderContext);
    static ComponentViewPtr photoWall(const ComponentBuildContext &context, const ComponentPtr &component,
                                      const ComponentRenderContext &renderContext);
    static ComponentViewPtr pageFlip(const ComponentBuildContext &context, const ComponentPtr &component,
                                     const ComponentRenderContext &renderContext);
    static ComponentViewPtr externalVideo(const ComponentBuildContext &context, const ComponentPtr &component,
                                          const ComponentRenderContext &renderContext);
};

} // namespace orv
