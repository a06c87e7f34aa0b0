#pragma once

#include "core/ui/app_icons.h"

#include <QPalette>

#include <functional>

class QLabel;
class QWidget;

namespace orv {

// Runs `apply` now and again whenever the application's palette changes (a theme switch),
// for the colours that style sheets, pixmaps and fixed-colour icons take from the theme.
// Widgets that draw with palette roles at paint time follow by themselves.
void followTheme(QWidget *widget, std::function<void()> apply);

// Shows the glyph in the label at `size` pixels in a role of the application's palette, drawn
// again on a theme switch. Calling it again on the label shows the new glyph or role.
void showGlyph(QLabel *label, AppIconGlyph glyph, int size, QPalette::ColorRole role = QPalette::WindowText);

} // namespace orv
