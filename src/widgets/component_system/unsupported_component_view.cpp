/*
 * Builds the placeholder for a component that has no renderer: the component's name, then the
 * fixed notice on a second line.
 */
#include "widgets/component_system/unsupported_component_view.h"

#include "models/base_component.h"

namespace orv {

UnsupportedComponentView::UnsupportedComponentView(const ComponentBuildContext &context,
                                                   const BaseComponent &component)
    : ComponentPlaceholder(context, AppIconGlyph::extensionOff,
                           component.name + QStringLiteral("\n暂未启用此组件"))
{
}

} // namespace orv
