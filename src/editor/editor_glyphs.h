/*
 * Names the icon-font glyphs drawn only by the editor's panels, each an AppIconGlyph made from one
 * code point, so the panels can use a name instead of a bare number.
 */
#pragma once

#include "core/ui/app_icons.h"

namespace orv::EditorGlyph {

// Glyphs of the icon font used only by the editor's panels, by code point.
inline constexpr AppIconGlyph arrowDownward{0xe5db};
// The entries run in alphabetical order of name. Each is inline constexpr, so every file that
// includes this header shares one compile-time value and needs no separate definition.
inline constexpr AppIconGlyph arrowUpward{0xe5d8};
inline constexpr AppIconGlyph centerFocusStrong{0xe3b4};
inline constexpr AppIconGlyph contentCopy{0xe14d};
inline constexpr AppIconGlyph deleteOutline{0xe872};
inline constexpr AppIconGlyph dragHandle{0xe25d};
inline constexpr AppIconGlyph edit{0xe3c9};
inline constexpr AppIconGlyph filterCenterFocus{0xe3dc};
inline constexpr AppIconGlyph flipToBack{0xe882};
inline constexpr AppIconGlyph flipToFront{0xe883};
inline constexpr AppIconGlyph formatAlignCenter{0xe234};
inline constexpr AppIconGlyph formatAlignLeft{0xe236};
inline constexpr AppIconGlyph formatAlignRight{0xe237};
inline constexpr AppIconGlyph fullscreen{0xe5d0};
inline constexpr AppIconGlyph fullscreenExit{0xe5d1};
inline constexpr AppIconGlyph gridView{0xe9b0};
inline constexpr AppIconGlyph home{0xe88a};
inline constexpr AppIconGlyph verticalAlignBottom{0xe258};
inline constexpr AppIconGlyph verticalAlignCenter{0xe259};
inline constexpr AppIconGlyph verticalAlignTop{0xe25a};
inline constexpr AppIconGlyph viewList{0xe8ef};
inline constexpr AppIconGlyph visibilityOff{0xe8f5};

} // namespace orv::EditorGlyph
