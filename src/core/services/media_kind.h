#pragma once

#include "models/enums/enum_support.h"

namespace orv {

// What an imported file is, told from its extension. Kinds map to asset folders by position:
// image, video, audio, then the documents, unknown last.
ORV_ENUM(MediaKind, image, video, audio, pdf, word, presentation, unknown)

} // namespace orv
