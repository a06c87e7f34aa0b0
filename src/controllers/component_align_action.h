#pragma once

#include "models/enums/enum_support.h"

namespace orv {

// The alignment commands of the editor, relative to the page or the selection.
ORV_ENUM(ComponentAlignAction, left, horizontalCenter, right, top, verticalCenter, bottom,
         centerBoth)

} // namespace orv
