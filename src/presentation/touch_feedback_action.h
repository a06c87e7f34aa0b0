#pragma once

#include "widgets/component_system/component_render_context.h"

namespace orv {

// The action callback of a presentation surface: starts the touch-feedback sound (when
// the settings in force have it on; nothing waits for it), then runs the action.
ComponentActionCallback withTouchFeedback(ComponentActionCallback action);

} // namespace orv
