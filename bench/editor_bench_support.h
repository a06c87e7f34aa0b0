#pragma once

// What the editor's benchmarks share: timing helpers and the editor's controllers over a
// program in a temporary storage root.
#include "controllers/editor_controller.h"
#include "controllers/project_controller.h"
#include "controllers/selection_controller.h"
#include "core/repositories/asset_repository.h"
#include "core/repositories/project_repository.h"
#include "core/services/storage_service.h"
#include "models/project_model.h"
#include "support/fake_clock.h"

#include <benchmark/benchmark.h>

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
