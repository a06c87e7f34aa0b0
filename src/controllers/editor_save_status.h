#pragma once

#include "models/enums/enum_support.h"

namespace orv {

// Where the editor's autosave stands.
ORV_ENUM(EditorSaveStatus, idle, scheduled, saving, saved, error)

} // namespace orv
