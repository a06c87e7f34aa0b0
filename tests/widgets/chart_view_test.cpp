/*
 * Tests ChartView, both as ComponentRenderer builds it from a ComponentPtr and as constructed
 * directly from a ChartComponent. It covers the placeholder for empty data, the vertical axis
 * range, bar labels and legend entries, pie colours, value text and tooltips, opacity clamping,
 * title and legend placement, in-place updates, press pass-through and the rendered pixels. The
 * helpers at the top turn Json into a ChartComponent, or into a full ComponentPtr with id, page
 * and type filled in. Other helpers reach into the view's QChart for its first series. The second
 * constructor argument is the interactive flag, as the press test shows.
 */
#include "render_support.h"

#include "support/fake_clock.h"
#include "models/component_factory.h"
#include "models/components/chart_component.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/component_registry.h"
#include "widgets/component_system/component_renderer.h"
#include "widgets/component_system/views/data/chart_series_builder.h"
#include "widgets/component_system/views/data/chart_view.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QEasingCurve>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QPieSeries>
#include <QPieSlice>
#include <QTest>
#include <QValueAxis>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Parses only the chart's own fields through ChartComponent::fromJson; no id or page is added
// here.
std::shared_ptr<const ChartComponent> chart(Json own)
{
    return ChartComponent::fromJson(own);
}

// Writes the id, page id and "chart" type that ComponentFactory needs, overwriting any such keys
// in own, so the result can go to renderer.build or updateComponent.
ComponentPtr chartComponent(Json own)
{
    own["id"] = "c";
    own["pageId"] = "p";
    own["type"] = "chart";
    return ComponentFactory::fromJson(own);
}

QChart *qchart(ChartView &v)
{
    return v.chart();
}

// Returns the first bar set of the first series, or null when that series is not a QBarSeries or
// has no sets; value(0) gives null on an empty list.
QBarSet *barSet(ChartView &v)
{
    auto *bars = qobject_cast<QBarSeries *>(v.chart()->series().value(0));
    return bars ? bars->barSets().value(0) : nullptr;
}

// Null unless the chart's first series is a pie series.
QPieSeries *pie(ChartView &v)
{
    return qobject_cast<QPieSeries *>(v.chart()->series().value(0));
}

} // namespace

// The three empty cases are: no labels but a value, no fields at all, and labels with the values
// list cleared. Each must give the bar-chart placeholder in both the editor and the presentation
// context.
TEST(ChartView, EmptyListsShowThePlaceholderInBothModes)
{
    ComponentRegistry registry;
    registry.registerBuiltInComponents();
    ComponentRenderer renderer(registry, ComponentBuildContext{});
    // The reader gives a series to a chart without values; a value built in memory may have none.
    auto noValues = std::make_shared<ChartComponent>(*chart({{"labels", {"a"}}}));
    noValues->values.clear();
    for (const ComponentPtr &empty : {chartComponent({{"labels", Json::array()}, {"values", {1.0}}}), chartComponent(Json::object()),
                                      ComponentPtr(noValues)}) {
        for (const auto &context : {ComponentRenderContext::editor(), ComponentRenderContext::presentation({}, true)}) {
            ComponentViewPtr view = renderer.build(empty, context);
            auto *placeholder = qobject_cast<ComponentPlaceholder *>(view.get());
            ASSERT_NE(placeholder, nullptr);
            EXPECT_EQ(placeholder->icon(), AppIconGlyph::barChart);
            EXPECT_EQ(placeholder->message(), "请配置图表数据");
        }
    }
    // One label with no values still gives a real ChartView rather than the placeholder, because
    // the reader fills in values.
    ComponentViewPtr view = renderer.build(chartComponent({{"labels", {"a"}}}), ComponentRenderContext::editor());
    EXPECT_NE(qobject_cast<ChartView *>(view.get()), nullptr);
    // Emptied later: the page builds the placeholder in its place.
    EXPECT_FALSE(view->updateComponent(chartComponent({{"labels", Json::array()}}), ComponentRenderContext::editor()));
}

TEST(ChartView, RangeEndsAtOnePointTwoTimesTheTopOfOneAndTheValues)
{
    // rangeTop is the larger of 1 and the top value: for 0.2 and 0.5 it is 1, for 30, 80 and 55 it
    // is 80. The axis top is 1.2 times that, 1.2 and 96, for bar, line and curve alike.
    EXPECT_DOUBLE_EQ(ChartView::rangeTop({0.2, 0.5}), 1.0);
    EXPECT_DOUBLE_EQ(ChartView::rangeTop({30, 80, 55}), 80);
    for (const char *type : {"bar", "line", "curve"}) {
        ChartView small(chart({{"chartType", type}, {"labels", {"a", "b"}}, {"values", {0.2, 0.5}}}), false);
        EXPECT_DOUBLE_EQ(small.axisTop(), 1.2) << type;
        ChartView large(chart({{"chartType", type}, {"labels", {"a"}}, {"values", {30, 80, 55}}}), false);
        EXPECT_DOUBLE_EQ(large.axisTop(), 96) << type;
    }
    // Negative bars hang below a zero line.
    ChartView negative(chart({{"labels", {"a", "b"}}, {"values", {-10, 20}}}), false);
    // For -10 and 20 the axis runs from -12 to 24, so both the minimum and the maximum get the
    // same 1.2 factor.
    auto *axis = qobject_cast<QValueAxis *>(negative.chart()->axes(Qt::Vertical).value(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_DOUBLE_EQ(axis->min(), -12);
    EXPECT_DOUBLE_EQ(axis->max(), 24);
}

TEST(ChartView, BarsFollowTheValuesLabelsAndLegendFollowTheLabels)
{
    // There are five values but only three labels: five bars are drawn, while only the first three
    // get a label rect and a legend entry.
    ChartView v(chart({{"labels", {"一月", "二月", "三月"}}, {"values", {1, 2, 3, 4, 5}}, {"legendPosition", "bottom"}}), false);
    // Gives the view a size so that the plot, chart and label rects are laid out.
    v.setSize(QSizeF(500, 300));
    ASSERT_NE(barSet(v), nullptr);
    EXPECT_EQ(barSet(v)->count(), 5);
    const QList<QRectF> labels = v.barLabelRects();
    ASSERT_EQ(labels.size(), 3);
    // Under the first three bars, in the 22-unit band below the plot.
    const QRectF plot = v.plotRect();
    // Five bars split the plot width into fifths, putting bar centres at 1/10, 3/10 and 5/10 of
    // the width; labels 0 and 2 must sit at 1/10 and 5/10.
    EXPECT_NEAR(labels[0].center().x(), plot.left() + plot.width() / 10, 0.5);
    EXPECT_NEAR(labels[2].center().x(), plot.left() + plot.width() * 5 / 10, 0.5);
    // Labels start 4 units below the plot, and the chart rect reaches exactly kLabelBand below the
    // plot's bottom.
    EXPECT_DOUBLE_EQ(labels[0].top(), plot.bottom() + 4);
    EXPECT_NEAR(v.chartRect().bottom() - plot.bottom(), ChartView::kLabelBand, 0.01);
    ASSERT_EQ(v.legend().entries().size(), 3);
    // Every legend entry uses the one series colour, not a colour per bar.
    for (const auto &entry : v.legend().entries())
        EXPECT_EQ(entry.color, QColor::fromRgba(0xFF5B8CFF));
}

TEST(ChartView, PieColoursStartWithTheSeriesColourThenThePalette)
{
    // The first slice takes the component's colour and the following slices take palette colours
    // in order; the seventh is the same colour the bar legend test expects.
    const QList<QRgb> expected = {0xFF112233, 0xFFFFB74D, 0xFF66BB6A, 0xFFEF5350, 0xFFAB47BC, 0xFF26C6DA, 0xFF5B8CFF};
    ChartView v(chart({{"chartType", "pie"}, {"color", 0xFF112233}, {"labels", {"a", "b", "c", "d", "e", "f", "g"}},
                       {"values", {1, 2, 3, 4, 5, 6, 7}}, {"legendPosition", "right"}, {"dataOpacity", 0.5}}),
                false);
    ASSERT_NE(pie(v), nullptr);
    ASSERT_EQ(pie(v)->count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(ChartView::sectionColor(0xFF112233, i).rgba(), expected[i]) << i;
        // A slice brush keeps the RGB of its section colour but takes its alpha from dataOpacity
        // 0.5.
        const QColor slice = pie(v)->slices()[i]->brush().color();
        EXPECT_EQ(slice.rgb(), QColor::fromRgba(expected[i]).rgb()) << i;
        EXPECT_NEAR(slice.alphaF(), 0.5, 0.01) << i;
        // The legend keeps the colour's own alpha.
        EXPECT_EQ(v.legend().entries()[i].color.rgba(), expected[i]) << i;
    }
}

TEST(ChartView, ValuesShowRoundedInPieTitlesAndBarTooltipsOnlyWhenAsked)
{
    // valueText rounds halves away from zero: 2.5 gives "3", -2.5 gives "-3", and 2.49 gives "2".
    EXPECT_EQ(ChartView::valueText(2.5), "3");
    EXPECT_EQ(ChartView::valueText(-2.5), "-3");
    EXPECT_EQ(ChartView::valueText(2.49), "2");

    for (bool show : {true, false}) {
        ChartView p(chart({{"chartType", "pie"}, {"labels", {"a", "b"}}, {"values", {2.5, -1}}, {"showValues", show}}), true);
        // showValues switches the slice label's visibility and its text together; a hidden label
        // is an empty string.
        EXPECT_EQ(pie(p)->slices()[0]->isLabelVisible(), show);
        EXPECT_EQ(pie(p)->slices()[0]->label(), show ? "3" : "");
        // Zero and below take no angle.
        EXPECT_EQ(pie(p)->slices()[1]->value(), 0);

        ChartView b(chart({{"labels", {"a", "b"}}, {"values", {2.5, 7}}, {"showValues", show}}), true);
        b.setSize(QSizeF(400, 300));
        auto *bars = qobject_cast<QBarSeries *>(b.chart()->series().value(0));
        // Pressing bar 0 sets the tooltip to the rounded value (2.5 shows as "3"), but only with
        // showValues; hovered(false) clears the tooltip either way.
        emit bars->pressed(0, barSet(b));
        EXPECT_EQ(b.tooltipText(), show ? "3" : "");
        emit bars->hovered(false, 0, barSet(b));
        EXPECT_EQ(b.tooltipText(), "");
    }
}

TEST(ChartView, OpacityIsClampedAndAppliedToTheMarks)
{
    // dataOpacity 0 is raised to 0.1, and 1.5 is lowered to 1.0, before the value reaches the bar
    // brush.
    ChartView faint(chart({{"labels", {"a"}}, {"values", {1}}, {"dataOpacity", 0}}), false);
    EXPECT_NEAR(barSet(faint)->brush().color().alphaF(), 0.1, 0.01);
    ChartView full(chart({{"labels", {"a"}}, {"values", {1}}, {"dataOpacity", 1.5}}), false);
    EXPECT_NEAR(barSet(full)->brush().color().alphaF(), 1.0, 0.01);
}

TEST(ChartView, TitleAndLegendOnEachSideLeaveTheRestToTheChart)
{
    // For each side, the title starts at the top, and the legend starts below the title. The chart
    // starts at least 8 units under the title, with the legend on the chosen side of the chart
    // rect. The 0.01 allowance absorbs floating-point rounding.
    for (const char *side : {"top", "bottom", "left", "right"}) {
        ChartView v(chart({{"chartType", "line"}, {"title", "销售额"}, {"labels", {"一", "二", "三"}}, {"values", {1, 2, 3}},
                           {"legendPosition", side}}),
                    false);
        v.setSize(QSizeF(600, 400));
        const QRectF title = v.titleRect(), legend = v.legendRect(), chartBox = v.chartRect();
        EXPECT_DOUBLE_EQ(title.top(), 0);
        EXPECT_GE(legend.top(), title.bottom()) << side;
        EXPECT_GE(chartBox.top(), title.bottom() + 8 - 0.01) << side;
        const std::string s = side;
        if (s == "top")
            EXPECT_LE(legend.bottom(), chartBox.top() + 0.01);
        if (s == "bottom")
            EXPECT_GE(legend.top(), chartBox.bottom() - 0.01);
        if (s == "left")
            EXPECT_LE(legend.right(), chartBox.left());
        if (s == "right")
            EXPECT_GE(legend.left(), chartBox.right());
        EXPECT_EQ(v.legend().entryRects().size(), 3);
    }
    // With an empty title and no legendPosition, no legend is laid out and the chart takes the
    // whole 300x200 box.
    ChartView none(chart({{"labels", {"一"}}, {"values", {1}}, {"title", ""}}), false);
    none.setSize(QSizeF(300, 200));
    EXPECT_TRUE(none.legendRect().isEmpty());
    EXPECT_EQ(none.chartRect(), QRectF(0, 0, 300, 200));
}

TEST(ChartView, AnUpdateKeepsTheChartAndAnimatesTheNewData)
{
    // A directly built view starts with animation off, and the first update switches on a 150 ms
    // linear series animation.
    ChartView v(chart({{"labels", {"a", "b"}}, {"values", {1, 2}}}), false);
    QChart *before = qchart(v);
    EXPECT_EQ(before->animationOptions(), QChart::NoAnimation);
    // A true return means the view took the change in place, so the same QChart object stays in
    // use.
    EXPECT_TRUE(v.updateComponent(chartComponent({{"labels", {"a", "b"}}, {"values", {3, 4, 5}}}), ComponentRenderContext::editor()));
    EXPECT_EQ(qchart(v), before);
    EXPECT_EQ(before->animationOptions(), QChart::SeriesAnimations);
    EXPECT_EQ(before->animationDuration(), 150);
    EXPECT_EQ(before->animationEasingCurve().type(), QEasingCurve::Linear);
    EXPECT_EQ(barSet(v)->count(), 3);
    EXPECT_EQ(barSet(v)->at(2), 5);

    // Another type rebuilds the series on the same chart.
    EXPECT_TRUE(v.updateComponent(chartComponent({{"chartType", "pie"}, {"labels", {"a"}}, {"values", {3, 4}}}),
                                  ComponentRenderContext::editor()));
    // Switching from bar to pie replaces the series but keeps the QChart pointer.
    EXPECT_EQ(qchart(v), before);
    ASSERT_NE(pie(v), nullptr);
    EXPECT_EQ(pie(v)->count(), 2);
}

TEST(ChartView, PressesPassThroughUnlessABarOffersItsValue)
{
    // A non-interactive view lets the click reach the recorder beneath it. An interactive one
    // takes the click and shows the bar's value, 5, as its tooltip.
    for (bool interactive : {false, true}) {
        // The test puts a full-size PressRecorder under the view, and its presses counter shows
        // whether the click got through.
        test::ShownScene page(QSizeF(400, 300));
        auto *below = new test::PressRecorder(QRectF(0, 0, 400, 300));
        page.scene.addItem(below);
        auto *v = new ChartView(chart({{"labels", {"a"}}, {"values", {5}}, {"title", ""}}), interactive);
        v->setSize(QSizeF(400, 300));
        page.scene.addItem(v);
        // Lets the shown scene handle pending events before the click is mapped into viewport
        // coordinates.
        QCoreApplication::processEvents();
        // The middle of the only bar.
        const QPoint at = page.view.mapFromScene(v->plotRect().center() + QPointF(0, v->plotRect().height() / 4));
        QTest::mouseClick(page.view.viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(below->presses, interactive ? 0 : 1) << interactive;
        EXPECT_EQ(v->tooltipText(), interactive ? "5" : "") << interactive;
    }
}

TEST(ChartView, DrawsTheBarsInTheSeriesColour)
{
    ChartView v(chart({{"labels", {"a", "b"}}, {"values", {50, 100}}, {"color", 0xFFFF0000}, {"title", ""}}), false);
    // With no title and values 50 and 100 in a 200x200 image, pixel (150,150) must be strongly red
    // with little green. Pixel (50,40) lies above the half-height first bar, so its red stays low.
    const QImage shot = test::renderView(v, QSizeF(200, 200));
    // The second bar at the top of its category, the first at half its height.
    EXPECT_GT(qRed(shot.pixel(150, 150)), 200);
    EXPECT_LT(qGreen(shot.pixel(150, 150)), 60);
    EXPECT_LT(qRed(shot.pixel(50, 40)), 60);
}
