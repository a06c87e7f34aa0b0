#pragma once

#include "models/base_component.h"

namespace orv {

// A chart of one data series. Labels and values pair up by position; their lengths are
// left as stored (the view decides what a surplus shows).
struct ChartComponent final : ComponentModel<ChartComponent, ComponentType::chart>
{
    static std::vector<double> defaultValues() { return {30.0, 55.0, 80.0}; }

    ChartType chartType = ChartType::bar;
    QString title = QStringLiteral("数据图表");
    QStringList labels;
    std::vector<double> values = defaultValues();
    Argb color = 0xFF5B8CFF;
    bool showValues = true;
    ChartLegendPosition legendPosition = ChartLegendPosition::none;
    double dataOpacity = 1;

    template <class F>
    void fields(F &f)
    {
        f("chartType", chartType);
        f("title", title);
        f("labels", labels);
        f("values", values);
        f("color", color);
        f("showValues", showValues);
        f("legendPosition", legendPosition);
        f("dataOpacity", dataOpacity, Range{0.1, 1});
    }
    void afterRead();
    bool operator==(const ChartComponent &) const = default;
};

// Reading and writing are compiled once, in the source file.
extern template class ComponentModel<ChartComponent, ComponentType::chart>;

} // namespace orv
