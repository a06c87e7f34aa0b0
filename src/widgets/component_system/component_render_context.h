#pragma once

#include "models/shared_records.h"
#include "widgets/component_system/component_render_mode.h"

#include <functional>

namespace orv {

// Receives the button action of a tapped component (presentation only).
using ComponentActionCallback = std::function<void(const ButtonActionModel &)>;

// How a render function draws: editor (no input, no autoplay, no tap actions) or
// presentation, and whether the page shown is the current one.
struct ComponentRenderContext
{
    ComponentRenderMode mode = ComponentRenderMode::editor;
    ComponentActionCallback onAction;
    // True in the editor; on a presentation page, whether that page is the current one.
    bool isActive = true;

    bool interactive() const { return mode != ComponentRenderMode::editor; }

    static ComponentRenderContext editor() { return {}; }
    static ComponentRenderContext presentation(ComponentActionCallback onAction, bool isActive)
    {
        return {ComponentRenderMode::presentation, std::move(onAction), isActive};
    }
};

} // namespace orv
