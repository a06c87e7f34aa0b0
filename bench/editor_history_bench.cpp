// The editor's history and autosave on a program of 200 pages x 50 components (about 7 MB
// of JSON). Targets: markChanged outside a batch <= 2 ms at the 95th percentile; each of
// 100 undos and of 100 redos <= 16 ms; the UI thread's share of one autosave <= 5 ms. Each
// is timed beside its reference in the same run: the step done the plain way, with whole
// programs encoded (comparison), deep-copied through JSON text (snapshot) or written on
// the UI thread (autosave); "ratio" is ours over the reference at the 95th percentile.
#include "bench_support.h"
#include "editor_bench_support.h"
#include "core/services/json_service.h"
#include "models/component_factory.h"

#include <QCoreApplication>

using namespace orv;
using namespace orv::bench;

namespace {

constexpr int kPages = 200;
constexpr int kComponentsPerPage = 50;

ProjectPtr bigProgram()
{
    const auto types = enumValues<ComponentType>();
    auto program = std::make_shared<ProjectModel>();
    program->id = QStringLiteral("bench-program");
    program->name = QStringLiteral("基准节目");
    program->programSettings = std::make_shared<const AppSettings>();
    for (int p = 0; p < kPages; ++p) {
        auto page = std::make_shared<PageModel>();
        page->id = QStringLiteral("page-%1").arg(p);
        page->name = QStringLiteral("页面 %1").arg(p);
        for (int i = 0; i < kComponentsPerPage; ++i) {
            const Json object = {
                {"id", QStringLiteral("c-%1").arg(i).toStdString()},
                {"pageId", page->id.toStdString()},
                {"type", enumName(types[(p * kComponentsPerPage + i) % types.size()]).toStdString()},
                {"name", "组件 " + std::to_string(i)},
                {"zIndex", i},
                {"content", "欢迎光临展厅，第 " + std::to_string(p) + " 页"},
                {"configuration", {{"source", "av://v4l2:/dev/video0"}, {"level", i}}}};
            page->components.push_back(ComponentFactory::fromJson(object));
        }
        program->pages.push_back(page);
    }
    program->homePageId = program->pages.front()->id;
    return program;
}

// The editor over the big program.
struct Editor : EditorBench
{
    Editor() : EditorBench(bigProgram()) {}

    // One edit of the kind a property form makes: a component moved.
    void edit(int n)
    {
        const PagePtr page = projects.project()->pages[std::size_t(n % kPages)];
        const ComponentPtr component = page->components[std::size_t((n * 7) % kComponentsPerPage)];
        ComponentGeometry geometry = component->geometry;
        geometry.x += 1;
        projects.replaceComponent(component->copyWithCommon({.geometry = geometry}));
    }
};

// The plain ways the references take.
bool encodedEqual(const ProjectModel &a, const ProjectModel &b)
{
    return a.toJson().dump() == b.toJson().dump();
}
ProjectPtr deepCopy(const ProjectModel &program)
{
    return ProjectModel::fromJson(Json::parse(program.toJson().dump()));
}

void BM_MarkChanged(benchmark::State &state)
{
    Editor e;
    std::vector<double> ours, reference;
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i, ++n) {
            e.clock.advance(1000); // every change commits a step: the dearer case
            const ProjectPtr before = e.projects.project();
            e.edit(n);
            ours.push_back(timed([&] { e.editor.markChanged(); }));
            reference.push_back(timed([&] {
                benchmark::DoNotOptimize(encodedEqual(*e.projects.project(), *before));
            }));
        }
    }
    report(state, ours, reference);
}
BENCHMARK(BM_MarkChanged)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_UndoRedo(benchmark::State &state)
{
    Editor e;
    for (int n = 0; n < 100; ++n) {
        e.clock.advance(1000);
        e.edit(n);
        e.editor.markChanged();
    }
    std::vector<double> undos, redos, reference;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            undos.push_back(timed([&] { e.editor.undo(); }));
            // The plain undo: the current program deep-copied for redo, the target for the base.
            reference.push_back(timed([&] {
                benchmark::DoNotOptimize(deepCopy(*e.projects.project()));
                benchmark::DoNotOptimize(deepCopy(*e.projects.project()));
            }));
        }
        for (int i = 0; i < 100; ++i)
            redos.push_back(timed([&] { e.editor.redo(); }));
    }
    report(state, undos, reference);
    // The share of ProjectController::setProject (validation and index rebuild) in each step.
    std::vector<double> publish;
    for (int i = 0; i < 100; ++i)
        publish.push_back(timed([&] { e.projects.setProject(e.projects.project()); }));
    state.counters["setProject_p95_ms"] = percentile(publish, 0.95);
    state.counters["redo_p95_ms"] = percentile(redos, 0.95);
    state.counters["redo_ratio"] = percentile(redos, 0.95) / percentile(reference, 0.95);
}
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMillisecond)->Iterations(3);

// The UI thread's part of an autosave: starting the run, and taking the finished write
// (publishing the saved program and the media check's answer). The write itself runs on a
// worker and is waited for outside the timing.
void BM_AutosaveUiThread(benchmark::State &state)
{
    Editor e;
    std::vector<double> ours, reference;
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i, ++n) {
            e.edit(n);
            e.editor.markChanged();
            QFuture<bool> run;
            double ms = timed([&] { run = e.editor.flushPendingSave(); });
            QThreadPool::globalInstance()->waitForDone();
            while (!run.isFinished())
                ms += timed([] { QCoreApplication::processEvents(); });
            ours.push_back(ms);

            e.edit(n);
            e.editor.markChanged();
            reference.push_back(timed([&] { e.editor.flushNow(); }));
        }
    }
    report(state, ours, reference);
}
BENCHMARK(BM_AutosaveUiThread)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return orv::bench::runWithApplication(argc, argv);
}
