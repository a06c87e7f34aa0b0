/*
 * Declares the render functions for the video, image carousel, web page and PDF registry rows as
 * static members of a class that is never instantiated.
 */
#pragma once

#include "widgets/component_system/component_definition.h"

namespace orv {

// The render functions of the video, image carousel, web page and PDF rows.
class MediaComponentRenderers
{
public:
    // Deleted so the class cannot be instantiated.
    MediaComponentRenderers() = delete;

    static ComponentViewPtr video(const ComponentBuildContext &context, const ComponentPtr &component,
                                  const ComponentRenderContext &renderContext);
    static ComponentViewPtr imageCarousel(const ComponentBuildContext &context, const ComponentPtr &component,
                                          const ComponentRenderContext &renderContext);
    static ComponentViewPtr webView(const ComponentBuildContext &context, const ComponentPtr &component,
                                    const ComponentRenderContext &renderContext);
    static ComponentViewPtr pdf(const ComponentBuildContext &context, const ComponentPtr &component,
                                const ComponentRenderContext &renderContext);
};

} // namespace orv
