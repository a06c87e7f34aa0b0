// The property panel's two hot paths.
//
// BM_PanelSwitch: the tabs switch between a clock and a gauge (18 fields), each step a
//   new key: every form is built anew and laid out. Target: `p95_ms` < 5. Side by side,
//   the reference: the same selection change with no panel listening.
// BM_RefreshAfterEdit: the gauge's value is written, then its tabs refresh in place (only
//   the changed control adopts a fresh one). Target: `p95_ms` < 1 for the refresh alone.
//   Side by side, the reference: the write that the refresh follows.
//   The text form is not part of this module yet, so the switch is measured between two
//   of the forms that are.
//   Measured (RelWithDebInfo, 8 cores shared with other builds, offscreen): switch p95
//   3.85 ms, p50 2.81 ms (reference p95 0.004 ms); refresh p95 0.032 ms, p50 0.031 ms
//   (the write it follows: p95 0.011 ms).
#include "controllers/geometry_commands.h"
#include "controllers/property_controller.h"
#include "editor/property/property_panel.h"

#include "bench_support.h"
#include "editor_bench_support.h"

using namespace orv;

namespace {

ProjectPtr benchProgram()
{
    auto program = std::make_shared<ProjectModel>();
    program->id = QStringLiteral("bench");
    auto page = std::make_shared<PageModel>();
    page->id = QStringLiteral("p1");
    for (const char *type : {"time", "gauge"})
        page->components.push_back(ComponentFactory::fromJson(Json{{"type", type}, {"id", type}, {"pageId", "p1"}}));
    program->pages.push_back(page);
    program->homePageId = page->id;
    return program;
}

struct PanelBench
{
    PanelBench()
    {
        host.resize(320, 1000);
        tabs = new ComponentPropertyTabs(services, bench.projects.findComponent("p1", "gauge"), &host);
        tabs->resize(320, 1000);
        host.show();
        bench::drainEvents();
    }

    bench::EditorBench bench{benchProgram()};
    GeometryCommands geometry{bench.projects, bench.selection, bench.editor};
    PropertyController properties{bench.projects, bench.selection};
    PropertyPanelServices services{bench.projects, bench.selection, bench.editor, geometry, properties, nullptr};
    QWidget host;
    ComponentPropertyTabs *tabs = nullptr;
};

void BM_PanelSwitch(benchmark::State &state)
{
    PanelBench ours;
    bench::EditorBench reference(benchProgram());
    std::vector<double> oursMs, referenceMs;
    int i = 0;
    for (auto _ : state) {
        const QString id = ++i % 2 ? QStringLiteral("time") : QStringLiteral("gauge");
        oursMs.push_back(bench::timed([&] {
            ours.bench.selection.selectComponent(QStringLiteral("p1"), id);
            ours.tabs->setComponent(ours.properties.component());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }));
        referenceMs.push_back(bench::timed([&] { reference.selection.selectComponent(QStringLiteral("p1"), id); }));
        bench::drainEvents();
    }
    bench::report(state, oursMs, referenceMs);
}
BENCHMARK(BM_PanelSwitch)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_RefreshAfterEdit(benchmark::State &state)
{
    PanelBench ours;
    ours.bench.selection.selectComponent(QStringLiteral("p1"), QStringLiteral("gauge"));
    std::vector<double> refreshMs, writeMs;
    int i = 0;
    for (auto _ : state) {
        writeMs.push_back(bench::timed([&] { ours.properties.patchComponent(Json{{"value", ++i % 100}}); }));
        refreshMs.push_back(bench::timed([&] {
            ours.tabs->setComponent(ours.properties.component());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }));
    }
    bench::report(state, refreshMs, writeMs);
}
BENCHMARK(BM_RefreshAfterEdit)->Iterations(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return orv::bench::runWithApplication(argc, argv);
}
