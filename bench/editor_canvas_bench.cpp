// Dragging a component on the editor's canvas: a 1920x1080 page of 100 mixed components in a
// program of 20 such pages, the editor opened through the running application's wiring (the
// services AppBinding registers, the "/editor" route) in a 1920x1080 window.
//
// BM_CanvasDrag: one step of a mouse drag of a component through the canvas's view, from the
//   move event to the end of the viewport's paint: snapping, the write into the program, the
//   republish and whatever follows it, the item's update and the paint. Side by side in the
//   same run, the reference: the same component's item moved by the same distance by hand
//   (no snapping, no write, no republish) and the viewport painted. Target: `p95_ms` <= 16.
//   Measured offscreen on an 8-core machine: p50 1.9 ms, p95 12-15 ms (reference p95
//   0.65-0.8 ms); the slow steps are those whose snap guides come or go.
#include "app/app_router.h"
#include "controllers/project_controller.h"
#include "editor/canvas/design_page.h"
#include "editor/canvas/editor_canvas.h"
#include "editor/canvas/editor_canvas_view.h"
#include "editor/editor_shell_page.h"
#include "widgets/component_system/component_view.h"

#include "bench_support.h"
#include "editor_bench_support.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

using namespace orv;

namespace {

constexpr int kPages = 20;
constexpr int kColumns = 10;
constexpr int kRows = 10;
constexpr int kSteps = 200;

// Runs `step` and the event loop until the viewport painted; the milliseconds taken. A step
// that changed nothing on screen (a clamped move) paints nothing: its time is that of the
// first pass of the event loop.
template <class Fn>
double stepAndPaint(bench::PaintWatch &watch, Fn &&step)
{
    watch.painted = false;
    const auto start = std::chrono::steady_clock::now();
    step();
    QCoreApplication::processEvents();
    const double firstPass = bench::msSince(start);
    while (!watch.painted && bench::msSince(start) < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return watch.painted ? bench::msSince(start) : firstPass;
}

// A left-button mouse event at `at` in the viewport, sent as the window system would.
void sendMouse(QWidget *viewport, QEvent::Type type, QPoint at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

// The pointer's offset at step `i`: right and down, then back, crossing other components'
// edges and centres on the way.
QPoint offsetAt(int i)
{
    const int leg = i % 100;
    const int along = leg < 50 ? leg : 100 - leg;
    return QPoint(along * 7, along * 3);
}

void BM_CanvasDrag(benchmark::State &state)
{
    bench::RunningApp running(bench::mixedProgram(kPages, kColumns, kRows, {192, 108}, {180, 100}, 4));
    running.router().push(QStringLiteral("/editor"));
    bench::drainEvents();
    auto *shell = dynamic_cast<EditorShellPage *>(running.router().currentPage());
    if (!shell) {
        state.SkipWithError("the editor did not open");
        return;
    }
    EditorCanvas *canvas = shell->canvasArea();
    QWidget *viewport = canvas->view()->viewport();
    DesignPage *page = canvas->designPage();
    // A component in the middle of the page.
    const QString dragged = QStringLiteral("c0-44");
    if (!page->componentItem(dragged)) {
        state.SkipWithError("the home page is not on the canvas");
        return;
    }
    bench::PaintWatch watch;
    viewport->installEventFilter(&watch);
    const double scale = canvas->view()->transform().m11();

    std::vector<double> ours, reference;
    for (auto _ : state) {
        // Ours: a real drag through the view.
        const ComponentGeometry start =
            running.registry.find<ProjectController>()->findComponent(QStringLiteral("page-1"), dragged)->geometry;
        const QPoint grab = canvas->view()->mapFromScene(QPointF(start.x + 40, start.y + 30));
        sendMouse(viewport, QEvent::MouseButtonPress, grab);
        bench::drainEvents();
        for (int i = 1; i <= kSteps; ++i)
            ours.push_back(stepAndPaint(watch, [&] { sendMouse(viewport, QEvent::MouseMove, grab + offsetAt(i)); }));
        sendMouse(viewport, QEvent::MouseButtonRelease, grab + offsetAt(kSteps));
        bench::drainEvents();

        // The reference: the item alone moved by the same steps and painted.
        ComponentView *item = page->componentItem(dragged);
        const QPointF from = item->pos();
        for (int i = 1; i <= kSteps; ++i) {
            reference.push_back(stepAndPaint(watch, [&] {
                item->setPos(from + QPointF(offsetAt(i)) / scale);
            }));
        }
        item->setPos(from);
        bench::drainEvents();
    }
    viewport->removeEventFilter(&watch);
    bench::report(state, ours, reference);
    state.counters["max_ms"] = bench::percentile(ours, 1.0);
}
BENCHMARK(BM_CanvasDrag)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return orv::bench::runWithApplication(argc, argv);
}
