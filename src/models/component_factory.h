#pragma once

#include "models/base_component.h"

namespace orv {

// The one way from a component's JSON object to its model. Never fails: an unknown or
// missing type gives an ExtensionComponent that keeps the data.
class ComponentFactory
{
public:
    static ComponentPtr fromJson(const Json &object);
};

} // namespace orv
