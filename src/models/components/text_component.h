#pragma once

#include "models/base_component.h"

namespace orv {

// A block of text in its own box: background, padding, border and rounded corners.
struct TextComponent final : ComponentModel<TextComponent, ComponentType::text>
{
    QString content = QStringLiteral("文本");
    QString fontFamily; // empty: the UI's default font
    double fontSize = 36;
    std::int64_t fontWeight = 400; // kept as read; the view maps it into 100..900
    bool italic = false;
    TextHorizontalAlign alignment = TextHorizontalAlign::left;
    double lineHeight = 1.2; // multiple of the font size
    double letterSpacing = 0;
    Argb textColor = 0xFFFFFFFF;
    Argb backgroundColor = 0; // transparent
    PaddingModel padding;
    BorderModel border;
    double radius = 0;
    ButtonActionModel action;

    template <class F>
    void fields(F &f)
    {
        f("content", content);
        f("fontFamily", fontFamily);
        f("fontSize", fontSize);
        f("fontWeight", fontWeight);
        f("italic", italic);
        f("alignment", alignment);
        f("lineHeight", lineHeight);
        f("letterSpacing", letterSpacing);
        f("textColor", textColor);
        f("backgroundColor", backgroundColor);
        f("padding", padding);
        f("border", border);
        f("radius", radius);
        f("action", action);
    }
    bool operator==(const TextComponent &) const = default;
};

// Reading and writing are compiled once, in the source file.
extern template class ComponentModel<TextComponent, ComponentType::text>;

} // namespace orv
