#pragma once

#include "models/enums/model_enums.h"
#include "core/ui/app_icons.h"

#include <optional>

namespace orv {

// What the library knows of each MaterialLibraryType (model_enums.h): its declared order
// decides type detection and every list of types; the first three hold images and differ only
// in what they are offered for.

// The folder name (the value name).
QString materialTypeFolder(MaterialLibraryType type);
// The label shown to the operator ("页面背景", "按钮背景", ...).
QString materialTypeLabel(MaterialLibraryType type);
// The accepted extensions, lower case, without the dot.
const QStringList &materialTypeExtensions(MaterialLibraryType type);
AppIconGlyph materialTypeIcon(MaterialLibraryType type);
// The type whose value name is exactly the text (case-sensitive).
std::optional<MaterialLibraryType> materialTypeFromName(const QString &name);

} // namespace orv
