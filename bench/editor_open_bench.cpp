// Opening the editor over a program of 20 pages of 30 components at 1920x1080.
//
// BM_EditorOpen: from the push of "/editor" on the running application's router (the
//   services AppBinding registers, the routes of AppPages) to the first paint of the editor
//   page; the editor is left through a replacement of the stack by "/presentation" after each
//   run. Side by side in the same run, the reference: the push of "/settings" (a placeholder
//   screen) to its first paint. Target: `median_ms` <= 400.
#include "app/app_binding.h"
#include "app/app_router.h"
#include "app/orvanta_application.h"
#include "controllers/project_controller.h"
#include "core/services/settings_service.h"
#include "core/services/storage_service.h"
#include "models/component_factory.h"
#include "support/fake_clock.h"

#include "bench_support.h"
#include "editor_bench_support.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

using namespace orv;

namespace {

constexpr int kPages = 20;
constexpr int kComponents = 30;

ProjectPtr benchProgram()
{
    auto program = std::make_shared<ProjectModel>();
    program->id = QStringLiteral("bench");
    program->name = QStringLiteral("bench");
    const char *types[] = {"text", "artText", "button", "clock", "qrCode", "gauge"};
    for (int p = 0; p < kPages; ++p) {
        auto page = std::make_shared<PageModel>();
        page->id = QStringLiteral("page-%1").arg(p + 1);
        page->name = QStringLiteral("页面 %1").arg(p + 1);
        for (int c = 0; c < kComponents; ++c) {
            page->components.push_back(ComponentFactory::fromJson(
                {{"type", types[c % 6]}, {"id", "c" + std::to_string(p) + "-" + std::to_string(c)},
                 {"pageId", page->id.toStdString()}, {"x", (c % 6) * 300}, {"y", (c / 6) * 200},
                 {"width", 280}, {"height", 180}, {"zIndex", c}}));
        }
        program->pages.push_back(page);
    }
    program->homePageId = program->pages.front()->id;
    return program;
}

// Counts the paints of one widget.
class PaintWatch : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

void drain()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Pushes the route and waits for the first paint of its page; the milliseconds taken.
double pushAndPaint(AppRouter &router, const QString &route)
{
    const auto start = std::chrono::steady_clock::now();
    router.push(route);
    PaintWatch watch;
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
    QTemporaryDir dir;
    ServiceRegistry registry;
    const QString base = dir.path();
    registry.put(std::make_shared<StorageService>([base] { return base; }));
    AppBinding::dependencies(registry);
    registry.find<StorageService>()->initialize();
    registry.find<SettingsService>()->initialize();
    registry.find<ProjectController>()->setProject(benchProgram());
    FakeClock clock;
    auto app = std::make_unique<OrvantaApplication>(OrvantaApplication::Options{
        .registry = &registry, .clock = &clock, .systemPrefersDark = [] { return true; }});
    app->router().setTransitionDuration(0);
    app->resize(1920, 1080);
    app->show();
    drain();

    std::vector<double> ours, reference;
    for (auto _ : state) {
        ours.push_back(pushAndPaint(app->router(), QStringLiteral("/editor")));
        app->router().replaceAll(QStringLiteral("/presentation"));
        drain();
        reference.push_back(pushAndPaint(app->router(), QStringLiteral("/settings")));
        app->router().pop();
        drain();
    }
    state.counters["median_ms"] = bench::percentile(ours, 0.5);
    state.counters["reference_median_ms"] = bench::percentile(reference, 0.5);
    state.counters["ratio_median"] = bench::percentile(ours, 0.5) / bench::percentile(reference, 0.5);
    bench::report(state, ours, reference);
    app.reset();
    drain();
}
BENCHMARK(BM_EditorOpen)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return orv::bench::runWithApplication(argc, argv);
}
