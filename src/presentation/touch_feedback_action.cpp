#include "presentation/touch_feedback_action.h"

#include "core/media/feedback_sound.h"

namespace orv {

ComponentActionCallback withTouchFeedback(ComponentActionCallback action)
{
    return [action = std::move(action)](const ButtonActionModel &model) {
        FeedbackSound::play();
        if (action)
            action(model);
    };
}

} // namespace orv
