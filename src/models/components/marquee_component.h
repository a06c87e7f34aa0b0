#pragma once

#include "models/base_component.h"

namespace orv {

// A single line of text that scrolls across its box.
struct MarqueeComponent final : ComponentModel<MarqueeComponent, ComponentType::marquee>
{
    QString text = QStringLiteral("滚动字幕");
    double fontSize = 32;
    Argb textColor = 0xFFFFFFFF;
    Argb backgroundColor = 0xCC000000;
    double speed = 80; // pixels per second
    MarqueeDirection direction = MarqueeDirection::left;

    template <class F>
    void fields(F &f)
    {
        f("text", text);
        f("fontSize", fontSize, Range{8, 300});
        f("textColor", textColor);
        f("backgroundColor", backgroundColor);
        f("speed", speed, Range{1, 1000});
        f("direction", direction);
    }
    bool operator==(const MarqueeComponent &) const = default;
};

// Reading and writing are compiled once, in the source file.
extern template class ComponentModel<MarqueeComponent, ComponentType::marquee>;

} // namespace orv
