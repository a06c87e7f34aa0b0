/*
 * Copies a component's geometry and flags onto its view, and orders components for stacking.
 */
#include "widgets/component_system/component_placement.h"

#include "widgets/component_system/component_view.h"

#include <algorithm>
#include <numbers>

namespace orv {

void placeComponentView(ComponentView &view, const BaseComponent &component,
                        DesignOrientation orientation, int stackIndex)
{
    const ComponentGeometry &g = component.geometryFor(orientation);
    view.setPos(g.x, g.y);
    view.setSize(QSizeF(g.width, g.height));
    view.setTransformOriginPoint(g.width / 2, g.height / 2);
    // Stored rotation is in radians, while the scene rotates in degrees about the box centre: a
    // stored pi/2 becomes 90.
    view.setRotation(g.rotation * 180 / std::numbers::pi);
    view.setOpacity(component.opacity);
    view.setVisible(component.visible);
    view.setZValue(stackIndex);
}

std::vector<ComponentPtr> componentStackOrder(const std::vector<ComponentPtr> &components)
{
    std::vector<ComponentPtr> ordered = components;
    // A stable sort keeps equal zIndex values in list order, so ties always stack the same way.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ComponentPtr &a, const ComponentPtr &b) { return a->zIndex < b->zIndex; });
    return ordered;
}

} // namespace orv
