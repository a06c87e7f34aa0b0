#pragma once

#include "models/base_component.h"

namespace orv {

// The time left until a moment.
struct CountdownComponent final : ComponentModel<CountdownComponent, ComponentType::countdown>
{
    QString targetTime; // a date-time text, stored as entered; the view parses it
    QString title = QStringLiteral("倒计时");
    double fontSize = 34;
    Argb textColor = 0xFFFFFFFF;
    Argb backgroundColor = 0;
    QString expiredText = QStringLiteral("活动已开始"); // shown once the moment has passed
    TimeDisplayPrecision precision = TimeDisplayPrecision::second; // smallest unit shown
    bool showTitle = true;

    template <class F>
    void fields(F &f)
    {
        f("targetTime", targetTime);
        f("title", title);
        f("fontSize", fontSize, Range{8, 300});
        f("textColor", textColor);
        f("backgroundColor", backgroundColor);
        f("expiredText", expiredText);
        f("precision", precision);
        f("showTitle", showTitle);
    }
    bool operator==(const CountdownComponent &) const = default;
};

// Reading and writing are compiled once, in the source file.
extern template class ComponentModel<CountdownComponent, ComponentType::countdown>;

} // namespace orv
