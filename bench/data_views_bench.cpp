// Cost of the gauge, chart and table views.
//
// BM_ChartFirstPaint: a chart of 50 values (bar, line, pie) built and painted for the first
//   time into a 960x540 image, beside a bare QChart of the same series painted into the
//   same image in the same run; "ratio" is ours over the bare chart's (mean and best).
// BM_GaugeFrame: one frame of a gauge of each style at 400x300.
// BM_TablePageCpu: a real view showing a 1920x1080 page for two seconds with a 500-row table
//   scrolling at 40 px/s, beside the same page with a marquee in the same box; "ratio" is
//   the table page's CPU over the marquee page's.
#include "models/components/chart_component.h"
#include "models/components/gauge_component.h"
#include "models/components/marquee_component.h"
#include "models/components/table_list_component.h"
#include "widgets/component_system/views/data/chart_view.h"
#include "widgets/component_system/views/data/gauge_view.h"
#include "widgets/component_system/views/data/table_view.h"
#include "widgets/component_system/views/info/marquee_view.h"
#include "core/time/clock_source.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QValueAxis>

#include <algorithm>
#include <chrono>
#include <functional>

using namespace orv;

namespace {

constexpr QSize kChartImage(960, 540);
constexpr int kValues = 50;

const char *chartTypeName(int type)
{
    return type == 0 ? "bar" : type == 1 ? "line" : "pie";
}

Json chartJson(int type)
{
    Json labels = Json::array(), values = Json::array();
    for (int i = 0; i < kValues; ++i) {
        labels.push_back("项目" + std::to_string(i));
        values.push_back(10.0 + (i * 37) % 90);
    }
    return {{"chartType", chartTypeName(type)}, {"title", "销售额"}, {"labels", labels}, {"values", values},
            {"legendPosition", "bottom"}};
}

// The same series on a chart of Qt's defaults with its legend and axes hidden (pie slices
// with their value titles, as ours show them).
QChart *bareChart(int type, const ChartComponent &c)
{
    auto *chart = new QChart;
    chart->legend()->hide();
    if (type == 0) {
        auto *set = new QBarSet(QString());
        for (double v : c.values)
            set->append(v);
        auto *series = new QBarSeries;
        series->append(set);
        chart->addSeries(series);
    } else if (type == 1) {
        auto *line = new QLineSeries;
        auto *upper = new QLineSeries(chart);
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            line->append(double(i), c.values[i]);
            upper->append(double(i), c.values[i]);
        }
        line->setPointsVisible(true);
        chart->addSeries(new QAreaSeries(upper));
        chart->addSeries(line);
    } else {
        // The same slices as ours: each with its value as a visible title.
        auto *pie = new QPieSeries;
        for (double v : c.values)
            pie->append(ChartView::valueText(v), v)->setLabelVisible(true);
        pie->setHoleSize(0.3);
        chart->addSeries(pie);
    }
    chart->createDefaultAxes();
    for (QAbstractAxis *axis : chart->axes())
        axis->setVisible(false);
    chart->setGeometry(QRectF(QPointF(), QSizeF(kChartImage)));
    return chart;
}

// Lays the scene's items out as the first shown frame would, then paints it.
void firstPaint(QGraphicsScene &scene, QImage &image)
{
    QCoreApplication::sendPostedEvents();
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(QPointF(), QSizeF(kChartImage)), QRectF(QPointF(), QSizeF(kChartImage)));
}

double timeMs(const std::function<void()> &fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_ChartFirstPaint(benchmark::State &state)
{
    const int type = int(state.range(0));
    const auto component = ChartComponent::fromJson(chartJson(type));
    QImage image(kChartImage, QImage::Format_ARGB32_Premultiplied);
    double ours = 0, bare = 0, oursBest = 1e300, bareBest = 1e300;
    for (auto _ : state) {
        const double b = timeMs([&] {
            QGraphicsScene scene;
            scene.addItem(bareChart(type, *component));
            firstPaint(scene, image);
        });
        const double o = timeMs([&] {
            QGraphicsScene scene;
            auto *view = new ChartView(component, true);
            view->setSize(QSizeF(kChartImage));
            scene.addItem(view);
            firstPaint(scene, image);
        });
        ours += o;
        bare += b;
        oursBest = std::min(oursBest, o);
        bareBest = std::min(bareBest, b);
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = ours / n;
    state.counters["bare_ms"] = bare / n;
    state.counters["ratio"] = ours / bare;
    state.counters["best_ratio"] = oursBest / bareBest;
    state.SetLabel(chartTypeName(type));
}
BENCHMARK(BM_ChartFirstPaint)->DenseRange(0, 2)->ArgName("type")->Unit(benchmark::kMillisecond);

void BM_GaugeFrame(benchmark::State &state)
{
    static const char *styles[] = {"arc", "semicircle", "ring", "linear", "digital"};
    const char *style = styles[state.range(0)];
    GaugeView view(GaugeComponent::fromJson({{"style", style}, {"value", 72.5}, {"decimals", 1}}), ClockSource::system());
    view.setSize(QSizeF(400, 300));
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        view.paint(&painter, nullptr, nullptr);
    }
    state.SetLabel(style);
}
BENCHMARK(BM_GaugeFrame)->DenseRange(0, 4)->ArgName("style")->Unit(benchmark::kMicrosecond);

// A 1920x1080 page shown in a real view, with one component in the box (200, 150, 1200x700).
struct ShownPage
{
    explicit ShownPage(ComponentView *content)
    {
        scene.setSceneRect(0, 0, 1920, 1080);
        scene.addRect(scene.sceneRect(), Qt::NoPen, QColor(20, 30, 60));
        content->setPos(200, 150);
        content->setSize(QSizeF(1200, 700));
        scene.addItem(content);
        view.setScene(&scene);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(1920, 1080);
        view.show();
        QCoreApplication::processEvents();
    }
    QGraphicsScene scene;
    QGraphicsView view;
};

void BM_TablePageCpu(benchmark::State &state)
{
    Json rows = Json::array();
    for (int i = 0; i < 500; ++i)
        rows.push_back({"第" + std::to_string(i) + "行", "设备" + std::to_string(i % 17), std::to_string(i * 3), "正常运行中"});
    auto table = TableListComponent::fromJson(
        {{"columns", {"名称", "设备", "数量", "状态"}}, {"rows", rows}, {"scrollSpeed", 40}, {"fontSize", 22}});
    auto marquee = MarqueeComponent::fromJson({{"text", "欢迎光临本展厅，请在工作人员指引下参观"}, {"speed", 80}, {"fontSize", 48}});
    constexpr int kRunMs = 2000;
    double tableCpu = 0, marqueeCpu = 0;
    for (auto _ : state) {
        {
            ShownPage page(new TableView(table, ClockSource::system(), true));
            tableCpu += bench::cpuSecondsOfEventLoop(kRunMs);
        }
        {
            ShownPage page(new MarqueeView(marquee));
            marqueeCpu += bench::cpuSecondsOfEventLoop(kRunMs);
        }
    }
    const double seconds = double(state.iterations()) * kRunMs / 1000.0;
    state.counters["table_cpu_ms_per_s"] = tableCpu * 1000 / seconds;
    state.counters["marquee_cpu_ms_per_s"] = marqueeCpu * 1000 / seconds;
    state.counters["ratio"] = tableCpu / marqueeCpu;
}
BENCHMARK(BM_TablePageCpu)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return orv::bench::runWithApplication(argc, argv);
}
