#pragma once

#include "widgets/component_system/component_render_context.h"

#include <functional>

namespace orv {

// The action callback of a presentation surface: starts the touch-feedback sound (when
// the settings in force have it on; nothing waits for it), then runs the action. `play`
// replaces FeedbackSound::play when given.
ComponentActionCallback withTouchFeedback(ComponentActionCallback action,
                                          std::function<void()> play = {});

} // namespace orv
