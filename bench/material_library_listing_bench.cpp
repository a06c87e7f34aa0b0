// Listing a library folder of 10,000 files (names, sizes, modification times, tags and the
// default mark) beside `find <folder> -maxdepth 1 -printf '%s %T@\n'`, which reads the same
// facts from the file system. The target: the listing takes at most 3 times the tool.
#include "bench_support.h"

#include "core/material_library/asset_manifest.h"
#include "core/material_library/material_library_service.h"
#include "core/services/storage_service.h"
#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace orv;

namespace {

constexpr int kFiles = 10000;

class NoAssets : public AssetManifest
{
public:
    QStringList keys() const override { return {}; }
    QByteArray read(const QString &) const override { return {}; }
};

void BM_ListItemsBesideFind(benchmark::State &state)
{
    QTemporaryDir base(QDir::tempPath() + "/material-listing-bench-XXXXXX");
    StorageService storage([&] { return base.path(); });
    storage.initialize();
    MaterialLibraryService library(storage, std::make_shared<NoAssets>());
    const QString folder = library.typeDirectory(MaterialLibraryType::image) + "/默认";
    QDir().mkpath(folder);
    for (int i = 0; i < kFiles; ++i) {
        QFile file(folder + QString("/photo_%1.png").arg(i, 5, 10, QLatin1Char('0')));
        file.open(QIODevice::WriteOnly);
        file.write("png");
    }
    library.initialize();
    // Every tenth file carries tags, as a tagged library would.
    QList<MaterialLibraryItem> items = library.listItems(MaterialLibraryType::image, "默认");
    for (int i = 0; i < items.size(); i += 10)
        library.setTags(items[i], {"海报", "新品"});

    bench::SideBySide steps;
    for (auto _ : state) {
        steps.runTool("find", "find", {folder, "-maxdepth", "1", "-printf", "%s %T@\\n"});
        steps.time("listItems", [&] { items = library.listItems(MaterialLibraryType::image, "默认"); });
        benchmark::DoNotOptimize(items);
    }
    if (items.size() != kFiles)
        state.SkipWithError("not every file was listed");
    steps.report(state, "listItems", {"find"});
}
BENCHMARK(BM_ListItemsBesideFind)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return orv::bench::runWithCoreApplication(argc, argv);
}
