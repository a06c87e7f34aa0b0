// The settings window over a library of 200 programs and a log of 1,000 lines: the time from
// creating the page to its first painted frame, for each tab (target: under 250 ms), beside a
// bare page of one label shown the same way; and the longest gap of a 2 ms heartbeat on the UI
// thread while the clean-up scans 20,000 asset files and 200 program files (target: under
// 50 ms), beside the same heartbeat over an idle event loop in the same run.
#include "app/app_binding.h"
#include "bench_support.h"
#include "controllers/program_library_controller.h"
#include "core/service_registry.h"
#include "core/services/log_service.h"
#include "core/services/settings_service.h"
#include "core/services/storage_service.h"
#include "settings/asset_cleanup_section_state.h"
#include "settings/settings_page.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QThreadPool>

using namespace orv;

namespace {

// A registry wired as the application wires it, over a root with the fixture's data.
struct Fixture
{
    Fixture()
    {
        const QString base = dir.path();
        auto storage = std::make_shared<StorageService>([base] { return base; });
        storage->initialize();
        registry.put(storage);
        AppBinding::dependencies(registry);
        registry.find<SettingsService>()->initialize();
        auto *library = registry.find<ProgramLibraryController>();
        for (int i = 0; i < 200; ++i)
            library->createProgram(QStringLiteral("节目%1").arg(i));
        auto *log = registry.find<LogService>();
        for (int i = 0; i < 1000; ++i)
            log->add(QStringLiteral("第 %1 行日志").arg(i));
        const QString images = *storage->root() + QStringLiteral("/assets/images");
        QDir().mkpath(images);
        for (int i = 0; i < 20000; ++i) {
            QFile file(images + QStringLiteral("/%1.png").arg(i, 64, 16, QLatin1Char('0')));
            file.open(QIODevice::WriteOnly);
            file.write("x");
        }
    }
    ~Fixture() { QThreadPool::globalInstance()->waitForDone(); }

    QTemporaryDir dir;
    ServiceRegistry registry;
};

Fixture &fixture()
{
    static Fixture value;
    return value;
}

// Milliseconds from creating the widget to its first paint.
template <class Make>
double msToFirstPaint(Make make)
{
    struct PaintSpy : QObject
    {
        bool painted = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                painted = true;
            return false;
        }
    } spy;
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QWidget> widget = make();
    widget->installEventFilter(&spy);
    widget->resize(860, 620);
    widget->show();
    while (!spy.painted)
        QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

void BM_FirstFrameOfEachTab(benchmark::State &state)
{
    Fixture &data = fixture();
    const auto tab = SettingsPage::Tab(state.range(0));
    double page = 0, bare = 0, worst = 0;
    for (auto _ : state) {
        const double ms = msToFirstPaint([&] {
            auto created = std::make_unique<SettingsPage>(data.registry, nullptr, std::function<void()>());
            created->selectTab(tab);
            return created;
        });
        page += ms;
        worst = std::max(worst, ms);
        bare += msToFirstPaint([] { return std::make_unique<QLabel>(QStringLiteral("设置")); });
    }
    state.counters["page_ms"] = page / double(state.iterations());
    state.counters["worst_page_ms"] = worst;
    state.counters["bare_ms"] = bare / double(state.iterations());
    state.counters["ratio"] = page / std::max(bare, 1e-6);
}
BENCHMARK(BM_FirstFrameOfEachTab)->Arg(0)->Arg(1)->Arg(2)->Iterations(5)->Unit(benchmark::kMillisecond);

// The longest gap between 2 ms heartbeats while `running` holds.
template <class Running>
double longestGap(Running running)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.elapsed(), longest = 0;
    QTimer beat;
    beat.setInterval(2);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    beat.start();
    while (running())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return double(longest);
}

void BM_ScanStall(benchmark::State &state)
{
    Fixture &data = fixture();
    double scanGap = 0, idleGap = 0, scanMs = 0;
    for (auto _ : state) {
        AssetCleanupSectionState cleanup(data.registry);
        QElapsedTimer took;
        took.start();
        cleanup.scan();
        scanGap = std::max(scanGap, longestGap([&] { return cleanup.scanning(); }));
        const qint64 elapsed = took.elapsed();
        scanMs += double(elapsed);
        QElapsedTimer idle;
        idle.start();
        idleGap = std::max(idleGap, longestGap([&] { return idle.elapsed() < elapsed; }));
        if (!cleanup.report() || cleanup.report()->unused.size() != 20000)
            state.SkipWithError("the scan did not list the 20,000 files");
    }
    state.counters["scan_ms"] = scanMs / double(state.iterations());
    state.counters["longest_gap_ms"] = scanGap;
    state.counters["idle_gap_ms"] = idleGap;
}
BENCHMARK(BM_ScanStall)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return orv::bench::runWithApplication(argc, argv);
}
