#pragma once

#include "models/base_component.h"

namespace orv {

// A labelled button: colour or gradient fill, optional background picture, an action.
struct ButtonComponent final : ComponentModel<ButtonComponent, ComponentType::button>
{
    QString text = QStringLiteral("按钮");
    QString fontFamily; // empty: the default font
    double fontSize = 32;
    std::int64_t fontWeight = 500; // kept as read
    Argb textColor = 0xFFFFFFFF;
    Argb backgroundColor = 0xFF5B8CFF; // used while the gradient is off
    GradientModel gradient;
    BorderModel border;
    double radius = 8;
    QString imageSource; // optional background picture
    ComponentFit imageFit = ComponentFit::cover;
    ButtonActionModel action;

    template <class F>
    void fields(F &f)
    {
        f("text", text);
        f("fontFamily", fontFamily);
        f("fontSize", fontSize);
        f("fontWeight", fontWeight);
        f("textColor", textColor);
        f("backgroundColor", backgroundColor);
        f("gradient", gradient);
        f("border", border);
        f("radius", radius);
        f("imageSource", imageSource);
        f("imageFit", imageFit);
        f("action", action);
    }
    bool operator==(const ButtonComponent &) const = default;
};

// Reading and writing are compiled once, in the source file.
extern template class ComponentModel<ButtonComponent, ComponentType::button>;

} // namespace orv
