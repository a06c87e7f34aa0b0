// The editor's commands that change many components at once. Targets: setOrientation on a
// program of 200 pages x 50 components that all need a portrait correction <= 100 ms with
// one publish; aligning 100 selected components <= 10 ms. Each is timed beside its
// reference in the same run: the switch beside a deep copy of the program through JSON
// (every component touched once), the alignment beside the plain way of one publish per
// component; "ratio" is ours over the reference at the 95th percentile.
#include "bench_support.h"
#include "editor_bench_support.h"
#include "controllers/geometry_commands.h"
#include "models/component_factory.h"

using namespace orv;
using namespace orv::bench;

namespace {

constexpr int kPages = 200;
constexpr int kComponentsPerPage = 50;
constexpr int kAligned = 100;

// Every component is 400 wide at x 1500: inside the landscape page, past the portrait one.
ComponentPtr wideComponent(const QString &pageId, int i)
{
    return ComponentFactory::fromJson({{"type", i % 2 ? "text" : "button"},
                                       {"id", QStringLiteral("c-%1").arg(i).toStdString()},
                                       {"pageId", pageId.toStdString()},
                                       {"name", "组件 " + std::to_string(i)},
                                       {"x", 1500},
                                       {"y", 10 * (i % 90)},
                                       {"width", 400},
                                       {"height", 100},
                                       {"zIndex", i}});
}

ProjectPtr program(int pages, int componentsPerPage)
{
    auto program = std::make_shared<ProjectModel>();
    program->id = QStringLiteral("bench-commands");
    program->name = QStringLiteral("基准节目");
    for (int p = 0; p < pages; ++p) {
        auto page = std::make_shared<PageModel>();
        page->id = QStringLiteral("page-%1").arg(p);
        page->name = QStringLiteral("页面 %1").arg(p);
        for (int i = 0; i < componentsPerPage; ++i)
            page->components.push_back(wideComponent(page->id, i));
        program->pages.push_back(page);
    }
    program->homePageId = program->pages.front()->id;
    return program;
}

void BM_SetOrientationCorrectingEverything(benchmark::State &state)
{
    const ProjectPtr original = program(kPages, kComponentsPerPage);
    EditorBench e(original);
    GeometryCommands geometry(e.projects, e.selection, e.editor);
    int publishes = 0;
    QObject::connect(&e.projects, &ProjectController::projectChanged, [&] { ++publishes; });
    std::vector<double> ours, reference;
    int switches = 0;
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i, ++switches) {
            // Back to the program without portrait geometries (not timed).
            geometry.setOrientation(DesignOrientation::landscape);
            e.projects.setProject(original);
            e.editor.clearHistory();
            e.clock.advance(1000);
            publishes = 0;
            ours.push_back(timed([&] { geometry.setOrientation(DesignOrientation::portrait); }));
            if (publishes != 1 || !e.projects.project()->pages.back()->components.back()->portraitGeometry)
                state.SkipWithError("the switch did not correct everything in one publish");
            reference.push_back(timed([&] {
                benchmark::DoNotOptimize(ProjectModel::fromJson(Json::parse(original->toJson().dump())));
            }));
        }
    }
    report(state, ours, reference);
    // The first switch runs on memory the process has not used yet: the dearest one.
    state.counters["first_ms"] = ours.front();
    state.counters["publishes"] = publishes;
    state.counters["undo_steps"] = e.editor.history().undoCount();
}
BENCHMARK(BM_SetOrientationCorrectingEverything)->Unit(benchmark::kMillisecond)->Iterations(3);

// 100 components selected on one page of a program that also holds the 200 x 50 pages.
void BM_AlignHundredSelected(benchmark::State &state)
{
    auto big = std::const_pointer_cast<ProjectModel>(program(kPages, kComponentsPerPage));
    auto page = std::make_shared<PageModel>();
    page->id = QStringLiteral("aligned");
    for (int i = 0; i < kAligned; ++i)
        page->components.push_back(wideComponent(page->id, i));
    big->pages.insert(big->pages.begin(), page);
    big->homePageId = page->id;
    EditorBench e(big);
    GeometryCommands geometry(e.projects, e.selection, e.editor);
    for (const ComponentPtr &component : page->components)
        e.selection.toggleSelectComponent(page->id, component->id);
    const ComponentAlignAction actions[] = {ComponentAlignAction::left, ComponentAlignAction::centerBoth,
                                            ComponentAlignAction::bottom, ComponentAlignAction::right};
    std::vector<double> ours, reference;
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i, ++n) {
            e.clock.advance(1000);
            ours.push_back(timed([&] { geometry.alignSelectedComponents(actions[n % 4]); }));
            // The plain way: each component moved and published on its own.
            reference.push_back(timed([&] {
                for (const ComponentPtr &component : e.selection.multiSelectedComponents()) {
                    ComponentGeometry g = component->geometry;
                    g.x = 0;
                    e.projects.replaceComponent(component->copyWithCommon({.geometry = g}));
                }
                e.editor.markChanged();
            }));
        }
    }
    report(state, ours, reference);
}
BENCHMARK(BM_AlignHundredSelected)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return orv::bench::runWithApplication(argc, argv);
}
