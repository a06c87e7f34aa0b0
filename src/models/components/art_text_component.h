#pragma once

#include "models/base_component.h"

namespace orv {

// One decorated text (gradient fill, outline, drop shadow) that its view scales to the box.
struct ArtTextComponent final : ComponentModel<ArtTextComponent, ComponentType::artText>
{
    QString content = QStringLiteral("艺术字");
    double fontSize = 56;
    QString fontFamily; // empty: the default font
    std::int64_t fontWeight = 700;
    bool italic = false;
    TextHorizontalAlign align = TextHorizontalAlign::center;
    Argb color = 0xFFFFFFFF; // solid fill while the gradient is off
    bool gradientEnabled = false;
    Argb gradientStart = 0xFFFFD54F;
    Argb gradientEnd = 0xFFFF7043;
    bool strokeEnabled = false;
    Argb strokeColor = 0xFF000000;
    double strokeWidth = 2;
    bool shadowEnabled = false;
    Argb shadowColor = 0x66000000;
    double shadowBlur = 10;
    double shadowOffsetX = 3;
    double shadowOffsetY = 3;
    ButtonActionModel action;

    // Unlike the other text kinds, fontSize comes before fontFamily and alignment is "align".
    template <class F>
    void fields(F &f)
    {
        f("content", content);
        f("fontSize", fontSize, Range{8, 400});
        f("fontFamily", fontFamily);
        f("fontWeight", fontWeight, Range{100, 900});
        f("italic", italic);
        f("align", align);
        f("color", color);
        f("gradientEnabled", gradientEnabled);
        f("gradientStart", gradientStart);
        f("gradientEnd", gradientEnd);
        f("strokeEnabled", strokeEnabled);
        f("strokeColor", strokeColor);
        f("strokeWidth", strokeWidth, Range{0, 30});
        f("shadowEnabled", shadowEnabled);
        f("shadowColor", shadowColor);
        f("shadowBlur", shadowBlur, Range{0, 60});
        f("shadowOffsetX", shadowOffsetX);
        f("shadowOffsetY", shadowOffsetY);
        f("action", action);
    }
    bool operator==(const ArtTextComponent &) const = default;
};

// Reading and writing are compiled once, in the source file.
extern template class ComponentModel<ArtTextComponent, ComponentType::artText>;

} // namespace orv
