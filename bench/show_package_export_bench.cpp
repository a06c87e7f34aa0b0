// Exporting a show package with 1 GB of media (four 256 MB videos), timed in each
// iteration beside `zip -0 -r` of the same files. The target: the export takes at most
// 1.2 times as long as the zip tool. The export's figure includes making the package
// durable (fsync) before it is renamed onto the target, which `zip` does not do.
#include "core/services/show_package_service.h"
#include "core/services/storage_service.h"
#include "models/project_model.h"
#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace orv;

namespace {

constexpr int kFiles = 4;
constexpr qint64 kFileBytes = 256LL << 20;

void BM_ExportBesideZip(benchmark::State &state)
{
    QTemporaryDir base(QDir::tempPath() + "/show-export-bench-XXXXXX");
    StorageService storage([&] { return base.path(); });
    storage.initialize();
    const QString root = *storage.root();
    Json components = Json::array();
    for (int i = 0; i < kFiles; ++i) {
        const QString reference = QString("assets/videos/clip%1.mp4").arg(i);
        bench::writeRandomFile(root + "/" + reference, kFileBytes);
        components.push_back({{"type", "video"}, {"id", "c" + std::to_string(i)}, {"pageId", "p1"},
                              {"source", reference.toStdString()}});
    }
    const Json page = {{"id", "p1"}, {"components", components}};
    const ProjectPtr program = ProjectModel::fromJson(
        {{"id", "bench"}, {"name", "基准"}, {"homePageId", "p1"}, {"pages", Json::array({page})}});
    const QString target = base.filePath("out/show.ovshow");
    const QString zipped = base.filePath("tool.zip");
    ShowPackageService packages(storage);

    bench::SideBySide steps;
    for (auto _ : state) {
        steps.runTool("zip", "zip", {"-q", "-0", "-r", zipped, "assets"}, root);
        QFile::remove(zipped);
        steps.time("export", [&] { packages.exportNow(*program, target, AppSettings()); });
        QFile::remove(target);
    }
    steps.report(state, "export", {"zip"});
    state.SetBytesProcessed(state.iterations() * kFiles * kFileBytes);
}
BENCHMARK(BM_ExportBesideZip)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
