#pragma once

#include "models/enums/enum_support.h"

namespace orv {

// Whether a view is drawn for the editor (content only) or for visitors (interactive, playing).
ORV_ENUM(ComponentRenderMode, editor, presentation)

} // namespace orv
