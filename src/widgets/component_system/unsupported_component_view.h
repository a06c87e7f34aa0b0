#pragma once

#include "widgets/component_system/component_placeholder.h"

namespace orv {

class BaseComponent;

// The view of a component type without a working renderer: the component's name and
// the line "暂未启用此组件".
class UnsupportedComponentView : public ComponentPlaceholder
{
    Q_OBJECT
public:
    UnsupportedComponentView(const ComponentBuildContext &context, const BaseComponent &component);
};

} // namespace orv
