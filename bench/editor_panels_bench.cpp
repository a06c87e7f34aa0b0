// The panels around the editor canvas under load.
//
// BM_PageStripAndLayers: a program of 200 pages, the first with 100 components. The page
//   strip in thumbnail mode (1600 wide) and the layer panel (100 rows) are shown; one step
//   selects the next page and renames a component of the first page (a republish), then
//   paints both panels. Target: `p95_ms` <= 16. Side by side in the same run, the
//   reference: the same selection and rename with no panel listening.
//   Measured (RelWithDebInfo, 8 cores, offscreen): p95 4.95 ms, p50 3.09 ms against the
//   reference's p95 0.51 ms. With rows reused but rebuilt on every change of a burst,
//   p95 was 19.7 ms; with rows built anew per page and a style sheet per row, about 63 ms.
#include "controllers/editor_commands.h"
#include "controllers/geometry_commands.h"
#include "controllers/property_controller.h"
#include "editor/layer_panel.h"
#include "editor/page_panel.h"
#include "models/component_factory.h"

#include "bench_support.h"
#include "editor_bench_support.h"

#include <QToolButton>

using namespace orv;

namespace {

ProjectPtr benchProgram()
{
    auto program = std::make_shared<ProjectModel>();
    program->id = QStringLiteral("bench");
    for (int p = 0; p < 200; ++p) {
        auto page = std::make_shared<PageModel>();
        page->id = QStringLiteral("p%1").arg(p);
        page->name = QStringLiteral("页面 %1").arg(p + 1);
        const int count = p == 0 ? 100 : 8;
        for (int c = 0; c < count; ++c) {
            const char *type = c % 3 == 0 ? "text" : c % 3 == 1 ? "image" : "button";
            page->components.push_back(ComponentFactory::fromJson(
                Json{{"type", type},
                     {"id", QStringLiteral("c%1_%2").arg(p).arg(c).toStdString()},
                     {"pageId", page->id.toStdString()},
                     {"name", QStringLiteral("组件 %1").arg(c).toStdString()},
                     {"x", (c * 97) % 1600},
                     {"y", (c * 53) % 900},
                     {"width", 200},
                     {"height", 120},
                     {"zIndex", c}}));
        }
        program->pages.push_back(page);
    }
    program->homePageId = QStringLiteral("p0");
    return program;
}

void drain()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void BM_PageStripAndLayers(benchmark::State &state)
{
    bench::EditorBench ours(benchProgram());
    bench::EditorBench reference(benchProgram());
    GeometryCommands geometry(ours.projects, ours.selection, ours.editor);
    EditorCommands commands(ours.projects, ours.selection, ours.editor);
    PropertyController properties(ours.projects, ours.selection);
    EditorCommands referenceCommands(reference.projects, reference.selection, reference.editor);

    QWidget host;
    host.resize(1920, 700);
    auto *strip = new PagePanel(ours.projects, ours.selection, geometry, commands, {}, &host);
    strip->setGeometry(0, 0, 1600, PagePanel::kLandscapeBandHeight);
    strip->setDetailMode(true);
    auto *layers = new LayerPanel(ours.projects, ours.selection, ours.editor, commands, properties, &host);
    layers->setGeometry(1600, 0, 320, 700);
    host.show();
    drain();

    // Layers of the first page stay listed: the rename goes to page 0 while the strip moves.
    const auto step = [](bench::EditorBench &bench, EditorCommands &cmds, int i, QWidget *paint1, QWidget *paint2) {
        bench.selection.selectComponent(QStringLiteral("p0"), QStringLiteral("c0_%1").arg(i % 100));
        cmds.renameSelectedComponent(QStringLiteral("名 %1").arg(i));
        bench.selection.selectPage(QStringLiteral("p%1").arg(i % 200));
        bench.selection.selectComponent(QStringLiteral("p0"), QStringLiteral("c0_%1").arg(i % 100));
        if (paint1)
            paint1->repaint();
        if (paint2)
            paint2->repaint();
    };
    std::vector<double> oursMs, referenceMs;
    int i = 0;
    for (auto _ : state) {
        ++i;
        oursMs.push_back(bench::timed([&] {
            step(ours, commands, i, strip, layers);
            QCoreApplication::processEvents();
        }));
        referenceMs.push_back(bench::timed([&] {
            step(reference, referenceCommands, i, nullptr, nullptr);
            QCoreApplication::processEvents();
        }));
        ours.clock.advance(1000);
        reference.clock.advance(1000);
    }
    bench::report(state, oursMs, referenceMs);
}
BENCHMARK(BM_PageStripAndLayers)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return orv::bench::runWithApplication(argc, argv);
}
