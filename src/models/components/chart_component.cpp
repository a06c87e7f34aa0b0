#include "models/components/chart_component.h"

namespace orv {

// A series needs values: a list with no numbers (or no list) reads as the default series.
void ChartComponent::afterRead()
{
    if (values.empty())
        values = defaultValues();
}

template class ComponentModel<ChartComponent, ComponentType::chart>;

} // namespace orv
