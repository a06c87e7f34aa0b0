#pragma once

#include "models/enums/enum_support.h"

namespace orv {

// Asset sub-folders of the storage root, created and visited in this order.
ORV_ENUM(AssetDirectory, images, videos, audio, documents)

} // namespace orv
