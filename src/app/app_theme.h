#pragma once

#include "core/ui/color_scheme.h"

#include <QStringList>

class QApplication;
class QPalette;

namespace orv {

// One of the application's two themes: a Material 3 colour scheme from the seed
// 0xFF5B8CFF plus the few values that differ from the toolkit's defaults.
struct AppThemeData
{
    bool dark = true;
    ColorScheme scheme;
    QColor scaffoldBackground;
    QColor divider;
    QColor titleBarBackground;
    QStringList fontFamilies;
    // Text inputs are dense with an outlined border.
    bool denseOutlinedInputs = true;
    // Wait before a tooltip shows; negative means the toolkit's default.
    int tooltipWaitMs = -1;

    // The widget palette of the theme.
    QPalette palette() const;
    // Style rules for what the palette cannot say (title bars, inputs, dividers).
    QString styleSheet() const;
};

class AppTheme
{
public:
    static constexpr quint32 kSeed = 0xFF5B8CFF;

    static const AppThemeData &light();
    static const AppThemeData &dark();

    // Puts the theme in force for every widget: palette, font, style rules, tooltip wait.
    static void apply(QApplication &application, const AppThemeData &theme);
};

} // namespace orv
