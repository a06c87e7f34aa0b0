/*
 * Builds the two placeholder views that renderers show in place of a real view.
 */
#include "widgets/component_system/renderers/renderer_support.h"

#include "widgets/component_system/builtin_component_definitions.h"

namespace orv {

ComponentViewPtr pendingComponentView(const ComponentBuildContext &context, const BaseComponent &component)
{
    const ComponentType type = component.type();
    // Icon and label are looked up from the type's built-in definition.
    return std::make_unique<ComponentPlaceholder>(context, builtInIcon(type), builtInLabel(type));
}

ComponentViewPtr emptyListPlaceholder(const ComponentBuildContext &context, AppIconGlyph icon, const char *message)
{
    // The message is decoded as UTF-8, since callers pass narrow string literals.
    return std::make_unique<ComponentPlaceholder>(context, icon, QString::fromUtf8(message));
}

} // namespace orv
