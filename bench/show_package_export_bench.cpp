// Exporting a show package with 1 GB of media (four 256 MB videos), timed in each
// iteration beside `zip -0 -r` of the same files. The target: the export takes at most
// 1.2 times as long as the zip tool. The export's figure includes making the package
// durable (fsync) before it is renamed onto the target, which `zip` does not do.
#include "core/services/show_package_service.h"
#include "core/services/storage_service.h"
#include "models/project_model.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <chrono>

#include <unistd.h>

using namespace orv;

namespace {

constexpr int kFiles = 4;
constexpr qint64 kFileBytes = 256LL << 20;

void writeRandomFile(const QString &path)
{
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (qint64 written = 0; written < kFileBytes; written += chunk.size()) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(chunk.data()),
                                              chunk.size() / 4);
        out.write(chunk);
    }
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_ExportBesideZip(benchmark::State &state)
{
    QTemporaryDir base(QDir::tempPath() + "/show-export-bench-XXXXXX");
    StorageService storage([&] { return base.path(); });
    storage.initialize();
    const QString root = *storage.root();
    Json components = Json::array();
    for (int i = 0; i < kFiles; ++i) {
        const QString reference = QString("assets/videos/clip%1.mp4").arg(i);
        writeRandomFile(root + "/" + reference);
        components.push_back({{"type", "video"}, {"id", "c" + std::to_string(i)}, {"pageId", "p1"},
                              {"source", reference.toStdString()}});
    }
    const Json page = {{"id", "p1"}, {"components", components}};
    const ProjectPtr program = ProjectModel::fromJson(
        {{"id", "bench"}, {"name", "基准"}, {"homePageId", "p1"}, {"pages", Json::array({page})}});
    const QString target = base.filePath("out/show.ovshow");
    const QString zipped = base.filePath("tool.zip");
    ShowPackageService packages(storage);

    // Sums for the means, and each step's best run, which a busy machine disturbs least.
    double zipMs = 0, exportMs = 0, bestZip = 1e12, bestExport = 1e12;
    // Each step starts with no dirty pages left by the one before (not timed).
    for (auto _ : state) {
        ::sync();
        auto start = std::chrono::steady_clock::now();
        QProcess zip;
        zip.setWorkingDirectory(root);
        zip.start("zip", {"-q", "-0", "-r", zipped, "assets"});
        zip.waitForFinished(-1);
        const double zipRun = msSince(start);
        QFile::remove(zipped);
        ::sync();

        start = std::chrono::steady_clock::now();
        packages.exportNow(*program, target, AppSettings());
        const double exportRun = msSince(start);
        QFile::remove(target);
        zipMs += zipRun;
        exportMs += exportRun;
        bestZip = std::min(bestZip, zipRun);
        bestExport = std::min(bestExport, exportRun);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["zip_ms"] = zipMs / n;
    state.counters["export_ms"] = exportMs / n;
    state.counters["ratio"] = exportMs / zipMs;
    state.counters["best_ratio"] = bestExport / bestZip;
    state.SetBytesProcessed(state.iterations() * kFiles * kFileBytes);
}
BENCHMARK(BM_ExportBesideZip)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
