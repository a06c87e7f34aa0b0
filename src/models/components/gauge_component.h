#pragma once

#include "models/base_component.h"

namespace orv {

// One measured value against a scale with a warning and a danger threshold.
struct GaugeComponent final : ComponentModel<GaugeComponent, ComponentType::gauge>
{
    GaugeStyle style = GaugeStyle::arc;
    QString title = QStringLiteral("数据仪表");
    double value = 65; // within minValue..maxValue after reading
    QString unit = QStringLiteral("%");
    double minValue = 0;
    double maxValue = 100;
    double warningValue = 70; // within the scale; not ordered against dangerValue
    double dangerValue = 90;  // within the scale
    std::int64_t decimals = 0; // digits after the point when the value is printed
    Argb trackColor = 0xFF2A3A55;
    Argb progressColor = 0xFF00D68F;
    Argb warningColor = 0xFFFFB74D;
    Argb dangerColor = 0xFFFF5B6A;
    Argb textColor = 0xFFFFFFFF;
    Argb backgroundColor = 0x66000000;
    bool showTicks = true;
    bool showMinMax = true;
    bool useThresholdColors = true;

    template <class F>
    void fields(F &f)
    {
        f("style", style);
        f("title", title);
        f("value", value);
        f("unit", unit);
        f("minValue", minValue);
        f("maxValue", maxValue);
        f("warningValue", warningValue);
        f("dangerValue", dangerValue);
        f("decimals", decimals, Range{0, 3});
        f("trackColor", trackColor);
        f("progressColor", progressColor);
        f("warningColor", warningColor);
        f("dangerColor", dangerColor);
        f("textColor", textColor);
        f("backgroundColor", backgroundColor);
        f("showTicks", showTicks);
        f("showMinMax", showMinMax);
        f("useThresholdColors", useThresholdColors);
    }
    void afterRead();
    bool operator==(const GaugeComponent &) const = default;
};

// Reading and writing are compiled once, in the source file.
extern template class ComponentModel<GaugeComponent, ComponentType::gauge>;

} // namespace orv
