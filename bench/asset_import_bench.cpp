// Importing a 500 MB medium into the asset store (SHA-256 and copy in one pass, synced to
// disk), timed in each iteration beside `sha256sum` and `cp` of the same file. The target:
// the import takes at most 1.2 times the slower of the two tools. The import's figure
// includes making the copy durable (fsync), which `cp` does not do.
#include "core/repositories/asset_repository.h"
#include "core/services/storage_service.h"
#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace orv;

namespace {

constexpr qint64 kFileBytes = 500LL << 20;

// The medium, made once in /tmp before the first run and deleted at exit.
class Medium
{
public:
    Medium() : m_dir(QDir::tempPath() + "/asset-import-bench-XXXXXX")
    {
        bench::writeRandomFile(path(), kFileBytes);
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

void BM_ImportBesideSha256sumAndCp(benchmark::State &state)
{
    const QString source = medium().path();
    const QString copy = medium().folder() + "/copy.mp4";
    QTemporaryDir rootBase(medium().folder() + "/root-XXXXXX");
    StorageService storage([&] { return rootBase.path(); });
    storage.initialize();
    AssetRepository assets(storage);
    bench::SideBySide steps;
    for (auto _ : state) {
        steps.runTool("sha256sum", "sha256sum", {source});
        steps.runTool("cp", "cp", {source, copy});
        QFile::remove(copy);
        AssetImportResult result;
        steps.time("import", [&] { result = assets.importLocalFile(source).result(); });
        // The next iteration copies again.
        QFile::remove(result.absolutePath);
    }
    steps.report(state, "import", {"sha256sum", "cp"});
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_ImportBesideSha256sumAndCp)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
