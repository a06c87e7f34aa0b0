#pragma once

#include "models/base_component.h"

namespace orv {

// The time elapsed since a moment.
struct CountUpComponent final : ComponentModel<CountUpComponent, ComponentType::countUp>
{
    QString title = QStringLiteral("正计时");
    QString startTime; // a date-time text, stored as entered; the view parses it
    double fontSize = 34;
    Argb textColor = 0xFFFFFFFF;
    Argb backgroundColor = 0;
    TimeDisplayPrecision precision = TimeDisplayPrecision::second; // smallest unit shown
    bool showTitle = true;

    // The title comes first here, after the moment in the countdown.
    template <class F>
    void fields(F &f)
    {
        f("title", title);
        f("startTime", startTime);
        f("fontSize", fontSize, Range{8, 300});
        f("textColor", textColor);
        f("backgroundColor", backgroundColor);
        f("precision", precision);
        f("showTitle", showTitle);
    }
    bool operator==(const CountUpComponent &) const = default;
};

// Reading and writing are compiled once, in the source file.
extern template class ComponentModel<CountUpComponent, ComponentType::countUp>;

} // namespace orv
