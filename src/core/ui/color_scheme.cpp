/*
 * Derives a dark or light colour scheme from one seed colour. Each role takes the seed's CIELAB
 * hue, a palette chroma and a tone that becomes the CIELAB lightness. toneOf turns these into an
 * sRGB colour through linear light, XYZ with a D65 white point and Lab, and lowers the chroma when
 * the requested one falls outside the gamut.
 */
#include "core/ui/color_scheme.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

struct Lab
{
    double l, a, b;
};

double toLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double fromLinear(double c)
{
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// D65 white point.
constexpr double kXn = 0.95047, kYn = 1.0, kZn = 1.08883;

// Lab companding with the CIE constants ε and κ: a cube root above ε, and a straight line below it
// so that very dark values stay finite and invertible.
double labF(double t)
{
    constexpr double e = 216.0 / 24389.0, k = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (k * t + 16) / 116;
}

double labFInv(double f)
{
    constexpr double e = 216.0 / 24389.0, k = 24389.0 / 27.0;
    const double f3 = f * f * f;
    return f3 > e ? f3 : (116 * f - 16) / k;
}

Lab toLab(QColor c)
{
    const double r = toLinear(c.redF()), g = toLinear(c.greenF()), b = toLinear(c.blueF());
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    const double fx = labF(x / kXn), fy = labF(y / kYn), fz = labF(z / kZn);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Linear sRGB of a Lab colour; false when it lies outside the gamut.
bool fromLab(const Lab &lab, double rgb[3])
{
    const double fy = (lab.l + 16) / 116;
    const double fx = fy + lab.a / 500;
    const double fz = fy - lab.b / 200;
    const double x = labFInv(fx) * kXn, y = labFInv(fy) * kYn, z = labFInv(fz) * kZn;
    rgb[0] = 3.2404542 * x - 1.5371385 * y - 0.4985314 * z;
    rgb[1] = -0.9692660 * x + 1.8760108 * y + 0.0415560 * z;
    rgb[2] = 0.0556434 * x - 0.2040259 * y + 1.0572252 * z;
    // The tolerance lets colours on the gamut edge count as inside when rounding pushes them a
    // hair past 0 or 1.
    constexpr double eps = 1e-9;
    return std::all_of(rgb, rgb + 3, [](double v) { return v >= -eps && v <= 1 + eps; });
}

QColor fromLinearRgb(const double rgb[3])
{
    // Values that the tolerance let through slightly past 0 or 1 are clamped on both sides of the
    // transfer curve.
    auto channel = [](double v) { return std::clamp(fromLinear(std::clamp(v, 0.0, 1.0)), 0.0, 1.0); };
    return QColor::fromRgbF(float(channel(rgb[0])), float(channel(rgb[1])), float(channel(rgb[2])));
}

} // namespace

QColor toneOf(QColor seed, double chroma, double tone)
{
    tone = std::clamp(tone, 0.0, 100.0);
    const Lab seedLab = toLab(seed);
    // The hue is the seed's angle in the a–b plane. A grey seed has a = b = 0, and atan2 then
    // gives 0.
    const double hue = std::atan2(seedLab.b, seedLab.a);
    double rgb[3];
    auto at = [&](double c) {
        return Lab{tone, c * std::cos(hue), c * std::sin(hue)};
    };
    if (fromLab(at(chroma), rgb))
        return fromLinearRgb(rgb);
    // The largest chroma that stays inside sRGB at this tone.
    double lo = 0, hi = chroma;
    // The bisection keeps lo inside the gamut and hi outside it. Forty halvings shrink the gap to
    // chroma / 2^40, for example about 8e-11 for the error palette's chroma of 84.
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        (fromLab(at(mid), rgb) ? lo : hi) = mid;
    }
    // Recomputes rgb for lo, because the last probe may have been the one assigned to hi.
    fromLab(at(lo), rgb);
    return fromLinearRgb(rgb);
}

ColorScheme ColorScheme::fromSeed(QColor seed, bool dark)
{
    // The tertiary hue is the seed's HSL hue turned by 60°, so 0.9 becomes 0.0667 after the wrap.
    // Qt reports -1 as the hue of an achromatic colour, and max turns that into 0.
    const QColor tertiarySeed = [&] {
        float h, s, l, a;
        seed.getHslF(&h, &s, &l, &a);
        return QColor::fromHslF(std::fmod(std::max(h, 0.0f) + 60.0f / 360.0f, 1.0f), s, l);
    }();
    const QColor errorSeed(0xB3, 0x26, 0x1E);

    // The tonal palettes: hue source and chroma.
    enum Palette { primaryP, secondaryP, tertiaryP, errorP, neutralP, neutralVariantP };
    // Indexed by Palette, so the order of these pairs must match the enum's order.
    const std::pair<QColor, double> palettes[] = {{seed, 36}, {seed, 16}, {tertiarySeed, 24},
                                                  {errorSeed, 84}, {seed, 6}, {seed, 8}};
    struct Role
    {
        QColor ColorScheme::*color;
        Palette palette;
        double darkTone, lightTone;
    };
    // Each role names the member it fills, its palette, and its tone for dark and for light. For
    // example, primary in a light scheme is the seed's hue at chroma 36 and tone 40.
    static constexpr Role roles[] = {
        {&ColorScheme::primary, primaryP, 80, 40},
        {&ColorScheme::onPrimary, primaryP, 20, 100},
        {&ColorScheme::primaryContainer, primaryP, 30, 90},
        {&ColorScheme::onPrimaryContainer, primaryP, 90, 10},
        {&ColorScheme::secondary, secondaryP, 80, 40},
        {&ColorScheme::onSecondary, secondaryP, 20, 100},
        {&ColorScheme::secondaryContainer, secondaryP, 30, 90},
        {&ColorScheme::onSecondaryContainer, secondaryP, 90, 10},
        {&ColorScheme::tertiary, tertiaryP, 80, 40},
        {&ColorScheme::onTertiary, tertiaryP, 20, 100},
        {&ColorScheme::error, errorP, 80, 40},
        {&ColorScheme::onError, errorP, 20, 100},
        {&ColorScheme::surface, neutralP, 6, 98},
        {&ColorScheme::onSurface, neutralP, 90, 10},
        {&ColorScheme::onSurfaceVariant, neutralVariantP, 80, 30},
        {&ColorScheme::surfaceContainerLowest, neutralP, 4, 100},
        {&ColorScheme::surfaceContainerLow, neutralP, 10, 96},
        {&ColorScheme::surfaceContainer, neutralP, 12, 94},
        {&ColorScheme::surfaceContainerHigh, neutralP, 17, 92},
        {&ColorScheme::surfaceContainerHighest, neutralP, 22, 90},
        {&ColorScheme::outline, neutralVariantP, 60, 50},
        {&ColorScheme::outlineVariant, neutralVariantP, 30, 80},
    };

    ColorScheme c;
    c.dark = dark;
    for (const Role &role : roles) {
        const auto &[hueSource, chroma] = palettes[role.palette];
        // Writes through the member pointer, so a new role needs only a field and a row in the
        // table.
        c.*role.color = toneOf(hueSource, chroma, dark ? role.darkTone : role.lightTone);
    }
    return c;
}

} // namespace orv
