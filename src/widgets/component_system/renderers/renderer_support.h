#pragma once

#include "widgets/component_system/component_definition.h"
#include "widgets/component_system/unsupported_component_view.h"

namespace orv {

// Calls build with the component as its model T. The registry pairs each type with its
// model, so a mismatch only shows the unsupported view instead of failing.
template <class T, class Build>
ComponentViewPtr withModel(const ComponentBuildContext &context, const ComponentPtr &component, Build build)
{
    if (auto model = std::dynamic_pointer_cast<const T>(component))
        return build(model);
    return std::make_unique<UnsupportedComponentView>(context, *component);
}

// Stands in for a view that is not built yet: the placeholder with the type's icon and
// label from its built-in definition.
ComponentViewPtr pendingComponentView(const ComponentBuildContext &context, const BaseComponent &component);

// The placeholder shown instead of a view whose list is empty, in both modes.
ComponentViewPtr emptyListPlaceholder(const ComponentBuildContext &context, AppIconGlyph icon, const char *message);

} // namespace orv
