/*
 * Declares the render functions for the registry rows of the popup, signature, survey, video wall,
 * calendar and schedule components, grouped as static members.
 */
#pragma once

#include "widgets/component_system/component_definition.h"

namespace orv {

// The render functions of the detail popup, signature pad, survey, video wall, calendar,
// duty schedule and meeting schedule rows.
class InteractionComponentRenderers
{
public:
    // Deleted so the class only serves as a namespace for its static functions.
    InteractionComponentRenderers() = delete;

    // All the functions share the registry's render signature, even where an argument is ignored.
    static ComponentViewPtr imageTextDetail(const ComponentBuildContext &context, const ComponentPtr &component,
                                            const ComponentRenderContext &renderContext);
    // The signature pad reads the build context for shared signature state.
    static ComponentViewPtr signature(const ComponentBuildContext &context, const ComponentPtr &component,
                                      const ComponentRenderContext &renderContext);
    static ComponentViewPtr survey(const ComponentBuildContext &context, const ComponentPtr &component,
                                   const ComponentRenderContext &renderContext);
    // The wall and the two schedules may return a placeholder instead of their view.
    static ComponentViewPtr videoWall(const ComponentBuildContext &context, const ComponentPtr &component,
                                      const ComponentRenderContext &renderContext);
    static ComponentViewPtr calendar(const ComponentBuildContext &context, const ComponentPtr &component,
                                     const ComponentRenderContext &renderContext);
    static ComponentViewPtr dutySchedule(const ComponentBuildContext &context, const ComponentPtr &component,
                                         const ComponentRenderContext &renderContext);
    static ComponentViewPtr meetingSchedule(const ComponentBuildContext &context, const ComponentPtr &component,
                                            const ComponentRenderContext &renderContext);
};

} // namespace orv
