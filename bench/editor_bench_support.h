#pragma once

// What the editor's benchmarks share: timing helpers and the editor's controllers over a
// program in a temporary storage root.
#include "app/app_binding.h"
#include "app/app_router.h"
#include "app/orvanta_application.h"
#include "controllers/editor_controller.h"
#include "controllers/project_controller.h"
#include "controllers/selection_controller.h"
#include "core/repositories/asset_repository.h"
#include "core/repositories/project_repository.h"
#include "core/services/settings_service.h"
#include "core/services/storage_service.h"
#include "models/component_factory.h"
#include "models/project_model.h"
#include "support/fake_clock.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace orv::bench {

inline double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double percentile(std::vector<double> samples, double fraction)
{
    std::sort(samples.begin(), samples.end());
    const std::size_t rank = std::size_t(std::ceil(fraction * double(samples.size())));
    return samples[std::min(samples.size() - 1, rank == 0 ? 0 : rank - 1)];
}

template <class Fn>
double timed(Fn &&fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return msSince(start);
}

// Our samples beside the reference's: "ratio" is ours over the reference at the 95th
// percentile.
inline void report(benchmark::State &state, const std::vector<double> &ours,
                   const std::vector<double> &reference)
{
    state.counters["p50_ms"] = percentile(ours, 0.5);
    state.counters["p95_ms"] = percentile(ours, 0.95);
    state.counters["reference_p95_ms"] = percentile(reference, 0.95);
    state.counters["ratio"] = percentile(ours, 0.95) / percentile(reference, 0.95);
}

// A program of `pages` pages of `columns` x `rows` components of mixed types, each `box` in
// size, laid out on a grid of `cell` from (`inset`, `inset`).
inline ProjectPtr mixedProgram(int pages, int columns, int rows, QSizeF cell, QSizeF box, double inset = 0)
{
    auto program = std::make_shared<ProjectModel>();
    program->id = QStringLiteral("bench");
    program->name = QStringLiteral("bench");
    const char *types[] = {"text", "artText", "button", "clock", "qrCode", "gauge"};
    for (int p = 0; p < pages; ++p) {
        auto page = std::make_shared<PageModel>();
        page->id = QStringLiteral("page-%1").arg(p + 1);
        page->name = QStringLiteral("页面 %1").arg(p + 1);
        for (int c = 0; c < columns * rows; ++c) {
            page->components.push_back(ComponentFactory::fromJson(
                {{"type", types[c % 6]}, {"id", "c" + std::to_string(p) + "-" + std::to_string(c)},
                 {"pageId", page->id.toStdString()}, {"x", (c % columns) * cell.width() + inset},
                 {"y", (c / columns) * cell.height() + inset}, {"width", box.width()},
                 {"height", box.height()}, {"zIndex", c}}));
        }
        program->pages.push_back(page);
    }
    program->homePageId = program->pages.front()->id;
    return program;
}

// Notes the paints of one widget.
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

// Delivers what is pending, deferred deletions included.
inline void drainEvents()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The running application over the program: the services AppBinding registers over a
// temporary storage root, the root view shown at 1920x1080 on presentation, routes switched
// at once and the editor's autosave held (the clock does not move).
struct RunningApp
{
    explicit RunningApp(ProjectPtr program)
    {
        const QString base = dir.path();
        registry.put(std::make_shared<StorageService>([base] { return base; }));
        AppBinding::dependencies(registry);
        registry.find<StorageService>()->initialize();
        registry.find<SettingsService>()->initialize();
        registry.find<ProjectController>()->setProject(std::move(program));
        app = std::make_unique<OrvantaApplication>(OrvantaApplication::Options{
            .registry = &registry, .clock = &clock, .systemPrefersDark = [] { return true; }});
        app->router().setTransitionDuration(0);
        app->resize(1920, 1080);
        app->show();
        drainEvents();
    }
    ~RunningApp()
    {
        app.reset();
        drainEvents();
    }
    AppRouter &router() const { return app->router(); }

    QTemporaryDir dir;
    ServiceRegistry registry;
    FakeClock clock;
    std::unique_ptr<OrvantaApplication> app;
};

// The editor over the program, opened as the editor route opens it.
struct EditorBench
{
    explicit EditorBench(ProjectPtr program)
    {
        storage.initialize();
        repository.setActiveFile(storage.programFile(program->id));
        projects.setProject(std::move(program));
        editor.initializeSelection();
    }
    ~EditorBench() { QThreadPool::globalInstance()->waitForDone(); }

    QTemporaryDir dir;
    StorageService storage{[this] { return dir.path(); }};
    ProjectRepository repository{storage};
    AssetRepository assets{storage};
    ProjectController projects;
    FakeClock clock;
    SelectionController selection{projects};
    EditorController editor{projects, selection, repository, assets, clock};
};

} // namespace orv::bench
