/*
 * Instantiates the survey component's reading and writing here, matching the header's extern
 * declaration.
 */
#include "models/components/survey_component.h"

namespace orv {

template class ComponentModel<SurveyComponent, ComponentType::survey>;

} // namespace orv
