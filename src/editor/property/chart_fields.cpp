// The chart's fields and the writing of its data.

#include "editor/property/chart_data_dialog.h"
#include "editor/property/specific_property_form.h"

#include "core/ui/app_icons.h"
#include "models/components/chart_component.h"
#include "widgets/property/property_slider.h"

#include <QPointer>
#include <QPushButton>

#include <cmath>

namespace orv {

namespace {

constexpr int kOpacitySteps = 1000;

QString percent(double fraction)
{
    return QStringLiteral("%1%").arg(std::lround(fraction * 100));
}

// "透明度": a slider from 0.1 to 1 in fine steps, the value in whole percent.
PropertyField opacityField()
{
    return customField(QStringLiteral("dataOpacity"), [](const Json &value, SpecificPropertyForm &form) -> QWidget * {
        const double opacity = std::clamp(jsonDouble(value, 1), 0.1, 1.0);
        return new PropertySlider(
            QStringLiteral("透明度"), kOpacitySteps / 10, kOpacitySteps, int(std::lround(opacity * kOpacitySteps)),
            [](int step) { return percent(double(step) / kOpacitySteps); },
            [&form](int step) { form.write(QStringLiteral("dataOpacity"), double(step) / kOpacitySteps); },
            percent(opacity));
    });
}

} // namespace

void SpecificPropertyForm::editChartData()
{
    const auto *chart = dynamic_cast<const ChartComponent *>(m_component.get());
    const std::optional<PropertyTarget> target = m_context.properties.captureComponent();
    if (!chart || !target)
        return;
    QPointer<SpecificPropertyForm> self(this);
    const std::optional<ChartData> data = ChartDataDialog::ask(window(), chart->labels, chart->values);
    if (!data || !self)
        return;
    Json labels = Json::array();
    for (const QString &label : data->labels)
        labels.push_back(label.toStdString());
    patch(Json{{"labels", labels}, {"values", data->values}}, target);
}

PropertyFieldTable SpecificPropertyForm::chartFields()
{
    const auto option = [](auto value, const char16_t *label) {
        return QPair<QVariant, QString>(enumName(value), QString::fromUtf16(label));
    };
    return {
        selectField(QStringLiteral("图表类型"), QStringLiteral("chartType"),
                    {option(ChartType::pie, u"饼状图"), option(ChartType::bar, u"柱状图"),
                     option(ChartType::line, u"折线图"), option(ChartType::curve, u"曲线图")}),
        textField(QStringLiteral("标题"), QStringLiteral("title")),
        selectField(QStringLiteral("图例位置"), QStringLiteral("legendPosition"),
                    {option(ChartLegendPosition::none, u"不显示"), option(ChartLegendPosition::top, u"顶部"),
                     option(ChartLegendPosition::bottom, u"底部"), option(ChartLegendPosition::left, u"左侧"),
                     option(ChartLegendPosition::right, u"右侧")}),
        colorField(QStringLiteral("标识颜色"), QStringLiteral("color")),
        opacityField(),
        customField(QStringLiteral("id"),
                    [](const Json &, SpecificPropertyForm &form) -> QWidget * {
                        QPushButton *button = outlinedButton(AppIconGlyph::edit, QStringLiteral("编辑图表数据"),
                                                             [&form] { form.editChartData(); });
                        button->setObjectName(QStringLiteral("editChartDataButton"));
                        return button;
                    }),
        switchField(QStringLiteral("显示数值"), QStringLiteral("showValues")),
        hintField(QStringLiteral("数据编辑器支持手动增删行，也可导入 Excel(.xlsx) 或 CSV 文件（两列：标签,数值）。")),
    };
}

} // namespace orv
