#pragma once

#include "widgets/component_system/component_definition.h"

namespace orv {

// The render functions of the info views (marquee, countdown, QR code), as stored in
// their registry rows. Each view is built from its component alone, in both modes.
class InfoComponentRenderers
{
public:
    InfoComponentRenderers() = delete;

    static ComponentViewPtr marquee(const ComponentBuildContext &context, const ComponentPtr &component,
                                    const ComponentRenderContext &renderContext);
    static ComponentViewPtr countdown(const ComponentBuildContext &context, const ComponentPtr &component,
                                      const ComponentRenderContext &renderContext);
    static ComponentViewPtr qrCode(const ComponentBuildContext &context, const ComponentPtr &component,
                                   const ComponentRenderContext &renderContext);
};

} // namespace orv
