#pragma once

#include "core/ui/app_icons.h"
#include "core/ui/color_scheme.h"
#include "widgets/common/follow_theme.h"

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QWidget;

namespace orv {

// The small building blocks the settings window's cards share.
enum class SettingsButtonKind { outlined, filled, tonal, text, danger };

// The theme's colours as the application's palette gives them.
ColorScheme settingsColors();
// A button of the given kind with an optional icon; its colours follow a theme switch.
QPushButton *settingsButton(QWidget *parent, const QString &text, SettingsButtonKind kind,
                            std::optional<AppIconGlyph> icon = std::nullopt);
// A 12-pixel note in the secondary text colour, wrapped; it follows a theme switch.
QLabel *settingsNote(QWidget *parent, const QString &text);
} // namespace orv
