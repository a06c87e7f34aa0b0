#include "models/components/gauge_component.h"

#include <utility>

namespace orv {

// A scale stored in reverse order is turned over; the value and both thresholds are then
// brought onto it, so a gauge read and written once reads back the same.
void GaugeComponent::afterRead()
{
    if (minValue > maxValue)
        std::swap(minValue, maxValue);
    value = clampValue(value, minValue, maxValue);
    warningValue = clampValue(warningValue, minValue, maxValue);
    dangerValue = clampValue(dangerValue, minValue, maxValue);
}

template class ComponentModel<GaugeComponent, ComponentType::gauge>;

} // namespace orv
