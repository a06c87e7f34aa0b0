#pragma once

#include "models/base_component.h"

#include <vector>

namespace orv {

class ComponentView;

// Places a component's view on its page: position and size of the geometry in force for
// the orientation, rotation about the box centre, opacity, visibility and the stacking
// value (its place in componentStackOrder).
void placeComponentView(ComponentView &view, const BaseComponent &component,
                        DesignOrientation orientation, int stackIndex);

// The components from bottom to top: ascending zIndex, equal ones in list order.
std::vector<ComponentPtr> componentStackOrder(const std::vector<ComponentPtr> &components);

} // namespace orv
