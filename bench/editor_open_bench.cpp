// Opening the editor over a program of 20 pages of 30 components at 1920x1080.
//
// BM_EditorOpen: from the push of "/editor" on the running application's router (the
//   services AppBinding registers, the routes of AppPages) to the first paint of the editor
//   page; the editor is left through a replacement of the stack by "/presentation" after each
//   run. Side by side in the same run, the reference: the push of "/settings" (a placeholder
//   screen) to its first paint. Target: `median_ms` <= 400.
#include "app/app_router.h"

#include "bench_support.h"
#include "editor_bench_support.h"

#include <benchmark/benchmark.h>

#include <QApplication>

using namespace orv;

namespace {

constexpr int kPages = 20;
constexpr int kComponents = 30;

// Pushes the route and waits for the first paint of its page; the milliseconds taken.
double pushAndPaint(AppRouter &router, const QString &route)
{
    const auto start = std::chrono::steady_clock::now();
    router.push(route);
    bench::PaintWatch watch;
    QWidget *page = router.currentPage();
    page->installEventFilter(&watch);
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = bench::msSince(start);
    page->removeEventFilter(&watch);
    return ms;
}

void BM_EditorOpen(benchmark::State &state)
{
    bench::RunningApp running(bench::mixedProgram(kPages, 6, kComponents / 6, {300, 200}, {280, 180}));
    AppRouter &router = running.router();

    std::vector<double> ours, reference;
    for (auto _ : state) {
        ours.push_back(pushAndPaint(router, QStringLiteral("/editor")));
        router.replaceAll(QStringLiteral("/presentation"));
        bench::drainEvents();
        reference.push_back(pushAndPaint(router, QStringLiteral("/settings")));
        router.pop();
        bench::drainEvents();
    }
    state.counters["median_ms"] = bench::percentile(ours, 0.5);
    state.counters["reference_median_ms"] = bench::percentile(reference, 0.5);
    state.counters["ratio_median"] = bench::percentile(ours, 0.5) / bench::percentile(reference, 0.5);
    bench::report(state, ours, reference);
}
BENCHMARK(BM_EditorOpen)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return orv::bench::runWithApplication(argc, argv);
}
