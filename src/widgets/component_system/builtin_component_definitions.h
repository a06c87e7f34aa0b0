#pragma once

#include "widgets/component_system/component_definition.h"

#include <vector>

namespace orv {

// The 38 built-in definitions in registration order: labels, tool-panel groups, icons,
// creation defaults with sample contents, and render functions. Built anew at each call;
// ComponentRegistry::registerBuiltInComponents registers them.
std::vector<ComponentDefinition> builtInDefinitions();

// The display name of an extension type ("SVG", "RTSP", "HDMI", "天气", "摄像头", "Live2D",
// "数字人", "地图"); any other type gives its value name.
QString extensionName(ComponentType type);

// The label and icon of a type's built-in row; a type without one gives its extension
// name and the puzzle-piece icon.
QString builtInLabel(ComponentType type);
AppIconGlyph builtInIcon(ComponentType type);

} // namespace orv
