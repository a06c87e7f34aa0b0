#pragma once

#include "models/base_component.h"

namespace orv {

// The current local date and time as text.
struct TimeComponent final : ComponentModel<TimeComponent, ComponentType::time>
{
    // The view replaces yyyy, MM, dd, HH, mm and ss; other characters show as written.
    QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    QString fontFamily; // empty: the default font
    double fontSize = 36;
    std::int64_t fontWeight = 400; // kept as read; the view maps it into 100..900
    Argb textColor = 0xFFFFFFFF;
    Argb backgroundColor = 0;
    ButtonActionModel action;

    template <class F>
    void fields(F &f)
    {
        f("format", format);
        f("fontFamily", fontFamily);
        f("fontSize", fontSize);
        f("fontWeight", fontWeight);
        f("textColor", textColor);
        f("backgroundColor", backgroundColor);
        f("action", action);
    }
    bool operator==(const TimeComponent &) const = default;
};

// Reading and writing are compiled once, in the source file.
extern template class ComponentModel<TimeComponent, ComponentType::time>;

} // namespace orv
