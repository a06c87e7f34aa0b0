// Importing a 500 MB medium into the asset store (SHA-256 and copy in one pass, synced to
// disk), timed in each iteration beside `sha256sum` and `cp` of the same file. The target:
// the import takes at most 1.2 times the slower of the two tools. The import's figure
// includes making the copy durable (fsync), which `cp` does not do.
#include "core/repositories/asset_repository.h"
#include "core/services/storage_service.h"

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

constexpr qint64 kFileBytes = 500LL << 20;

// The medium, made once in /tmp before the first run and deleted at exit.
class Medium
{
public:
    Medium() : m_dir(QDir::tempPath() + "/asset-import-bench-XXXXXX")
    {
        QFile out(path());
        out.open(QIODevice::WriteOnly);
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        for (qint64 written = 0; written < kFileBytes; written += chunk.size()) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(chunk.data()),
                                                  chunk.size() / 4);
            out.write(chunk);
        }
    }
    QString path() const { return m_dir.filePath("medium.mp4"); }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

const Medium &medium()
{
    static const Medium file;
    return file;
}

double run(const QString &program, const QStringList &arguments)
{
    const auto start = std::chrono::steady_clock::now();
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_ImportBesideSha256sumAndCp(benchmark::State &state)
{
    const QString source = medium().path();
    const QString copy = medium().folder() + "/copy.mp4";
    QTemporaryDir rootBase(medium().folder() + "/root-XXXXXX");
    StorageService storage([&] { return rootBase.path(); });
    storage.initialize();
    AssetRepository assets(storage);
    // Sums for the means, and each step's best run, which a busy machine disturbs least.
    double sha = 0, cp = 0, import = 0;
    double bestSha = 1e12, bestCp = 1e12, bestImport = 1e12;
    // Each step starts with no dirty pages left by the one before (not timed).
    for (auto _ : state) {
        ::sync();
        const double shaMs = run("sha256sum", {source});
        const double cpMs = run("cp", {source, copy});
        QFile::remove(copy);
        ::sync();
        const auto start = std::chrono::steady_clock::now();
        const AssetImportResult result = assets.importLocalFile(source).result();
        const double importMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The next iteration copies again.
        QFile::remove(result.absolutePath);
        sha += shaMs;
        cp += cpMs;
        import += importMs;
        bestSha = std::min(bestSha, shaMs);
        bestCp = std::min(bestCp, cpMs);
        bestImport = std::min(bestImport, importMs);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["sha256sum_ms"] = sha / n;
    state.counters["cp_ms"] = cp / n;
    state.counters["import_ms"] = import / n;
    state.counters["ratio"] = import / std::max(sha, cp);
    state.counters["best_ratio"] = bestImport / std::max(bestSha, bestCp);
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_ImportBesideSha256sumAndCp)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
