/*
 * Wraps an action callback so each call first starts a feedback sound, the given `play` or else
 * FeedbackSound::play, and then runs the action.
 */
#include "presentation/touch_feedback_action.h"

#include "core/media/feedback_sound.h"

namespace orv {

ComponentActionCallback withTouchFeedback(ComponentActionCallback action, std::function<void()> play)
{
    return [action = std::move(action), play = std::move(play)](const ButtonActionModel &model) {
        if (play)
            play();
        else
            FeedbackSound::play();
        if (action)
            action(model);
    };
}

} // namespace orv
