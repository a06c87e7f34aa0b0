#pragma once

#include <QColor>

namespace orv {

// The colour roles of a Material 3 colour scheme that the application's screens and
// views use. Built from one seed colour through tonal palettes (tone = CIELAB lightness).
struct ColorScheme
{
    bool dark = true;

    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor secondary;
    QColor onSecondary;
    QColor secondaryContainer;
    QColor onSecondaryContainer;
    QColor tertiary;
    QColor onTertiary;
    QColor error;
    QColor onError;
    QColor surface;
    QColor onSurface;
    QColor onSurfaceVariant;
    QColor surfaceContainerLowest;
    QColor surfaceContainerLow;
    QColor surfaceContainer;
    QColor surfaceContainerHigh;
    QColor surfaceContainerHighest;
    QColor outline;
    QColor outlineVariant;

    static ColorScheme fromSeed(QColor seed, bool dark);
};

// The colour of the given tone (0 black .. 100 white) with the hue of the seed and at
// most the given chroma, brought into the sRGB gamut by lowering the chroma.
QColor toneOf(QColor seed, double chroma, double tone);

} // namespace orv
