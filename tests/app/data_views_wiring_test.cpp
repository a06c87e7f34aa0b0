/*
 * Checks that a registry wired by AppBinding::dependencies draws the gauge, chart and table of the
 * current program on the presentation page. It also checks that the gauge and table start moving
 * once the page is shown.
 */
#include "app/app_binding.h"
#include "controllers/project_controller.h"
#include "shown_presentation.h"
#include "startup_fixture.h"
#include "widgets/component_system/views/data/chart_view.h"
#include "widgets/component_system/views/data/gauge_view.h"
#include "widgets/component_system/views/data/table_view.h"
#include "widgets/component_system/views/data/table_view_state.h"
#include "widgets/render_support.h"

#include <QChart>
#include <QTest>

#include <gtest/gtest.h>

using namespace orv;

namespace {


// One page with a gauge at 75, a chart of two labels and two values, and a 40-row table scrolling
// at speed 40. The rows are more than the table shows, which gives it a positive maximum offset.
ProjectPtr dataProgram()
{
    Json components = Json::array();
    components.push_back(test::pageComponent("g", "gauge", 0, 0, {{"value", 75}}));
    components.push_back(test::pageComponent("c", "chart", 420, 0, {{"labels", {"一", "二"}}, {"values", {3.0, 4.0}}}));
    Json rows = Json::array();
    for (int i = 0; i < 40; ++i)
        rows.push_back({"行", std::to_string(i)});
    components.push_back(test::pageComponent("t", "tableList", 840, 0, {{"columns", {"名称", "值"}}, {"rows", rows}, {"scrollSpeed", 40}}));
    return ProjectModel::fromJson({{"id", "prog"},
                                   {"name", "数据"},
                                   {"homePageId", "p1"},
                                   {"pages", {{{"id", "p1"}, {"name", "首页"}, {"components", components}}}}});
}

using DataViewsWiring = test::StartupFixture;

} // namespace

// The start-up's registry draws gauges, charts and tables on the presentation page, where
// the gauge and the table start moving.
TEST_F(DataViewsWiring, PresentationShowsTheDataViewsOfTheCurrentProgram)
{
    AppBinding::dependencies(registry);
    registry.find<ProjectController>()->setProject(dataProgram());
    test::ShownPresentation shown(registry);
    QGraphicsItem *root = shown.root();
    ASSERT_NE(root, nullptr);
    // The table is waited for as the sign that the views have been built.
    ASSERT_TRUE(test::waitUntil([&] { return !test::itemsOfType<TableView>(root).empty(); }));

    const auto gauges = test::itemsOfType<GaugeView>(root);
    const auto charts = test::itemsOfType<ChartView>(root);
    const auto tables = test::itemsOfType<TableView>(root);
    ASSERT_EQ(gauges.size(), 1u);
    ASSERT_EQ(charts.size(), 1u);
    ASSERT_EQ(tables.size(), 1u);
    // Two labels with two values make a single series.
    EXPECT_EQ(charts[0]->chart()->series().size(), 1);
    // Shown: the gauge's growth and the table's scroll timer run.
    EXPECT_TRUE(test::waitUntil([&] { return gauges[0]->isRunning() && tables[0]->isRunning(); }));
    EXPECT_TRUE(tables[0]->state().timerActive());
    EXPECT_GT(tables[0]->state().maxOffset(), 0);
    // A presentation page lets a still table be dragged; this one scrolls by itself.
    EXPECT_EQ(tables[0]->acceptedMouseButtons(), Qt::NoButton);
}
