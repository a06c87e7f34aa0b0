// Moving a 1 GB video to another folder of the library beside `mv` of the same file (target:
// at most 1.2 times the tool), and renaming a folder of 500 materials that 50 programs of
// about 1 MB each use, with the production rewrite (program files in one job of the write
// queue, the current program republished and saved behind; target: under 3 s), beside `cp -R`
// of the programs folder, the floor for reading and writing each program once.
#include "controllers/material_reference_updater.h"
#include "controllers/project_controller.h"
#include "core/material_library/asset_manifest.h"
#include "core/material_library/material_library_service.h"
#include "core/repositories/project_repository.h"
#include "core/services/storage_service.h"
#include "models/project_model.h"
#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

using namespace orv;

namespace {

class NoAssets : public AssetManifest
{
public:
    QStringList keys() const override { return {}; }
    QByteArray read(const QString &) const override { return {}; }
};

MaterialLibraryItem onlyItem(MaterialLibraryService &library, MaterialLibraryType type, const QString &group)
{
    return library.listItems(type, group).value(0);
}

void BM_MoveVideoBesideMv(benchmark::State &state)
{
    // Not in /tmp, which may be a memory file system: the library's own disk.
    QTemporaryDir base(QDir::currentPath() + "/material-move-bench-XXXXXX");
    StorageService storage([&] { return base.path(); });
    storage.initialize();
    MaterialLibraryService library(storage, std::make_shared<NoAssets>());
    library.initialize();
    const QString from = library.typeDirectory(MaterialLibraryType::video) + "/默认";
    const QString to = library.typeDirectory(MaterialLibraryType::video) + "/活动";
    QDir().mkpath(from);
    QDir().mkpath(to);
    bench::writeRandomFile(from + "/clip.mp4", qint64(1) << 30);

    bench::SideBySide steps;
    bool moved = true;
    for (auto _ : state) {
        // Ours moves it over, mv brings it back.
        const MaterialLibraryItem item = onlyItem(library, MaterialLibraryType::video, "默认");
        if (item.name.isEmpty()) {
            moved = false;
            break;
        }
        steps.time("moveMaterial", [&] {
            moved = moved && library.moveMaterial(item, MaterialLibraryType::video, "活动").group == "活动";
        });
        // The move pruned the emptied folder.
        QDir().mkpath(from);
        steps.runTool("mv", "mv", {"-n", to + "/clip.mp4", from + "/clip.mp4"});
    }
    if (!moved || !QFile::exists(from + "/clip.mp4")) {
        state.SkipWithError("the video did not move");
        return;
    }
    steps.report(state, "moveMaterial", {"mv"});
}
BENCHMARK(BM_MoveVideoBesideMv)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

constexpr int kMaterials = 500;
constexpr int kPrograms = 50;

// A program of about 1 MB whose one page uses every material of the folder.
Json programUsing(const QString &id, const QString &group)
{
    Json components = Json::array();
    const std::string padding(1900, 'x');
    for (int i = 0; i < kMaterials; ++i) {
        components.push_back(Json{{"id", "c" + std::to_string(i)},
                                  {"pageId", "home"},
                                  {"type", "image"},
                                  {"name", "图片"},
                                  {"source", QString("material_library/image/%1/m%2.png").arg(group).arg(i).toStdString()},
                                  {"notes", padding}});
    }
    return Json{{"schemaVersion", 1},
                {"id", id.toStdString()},
                {"name", "节目"},
                {"homePageId", "home"},
                {"pages", Json::array({Json{{"id", "home"}, {"name", "首页"}, {"components", components}}})}};
}

void BM_RenameFolderUsedByPrograms(benchmark::State &state)
{
    QTemporaryDir base(QDir::currentPath() + "/material-rename-bench-XXXXXX");
    StorageService storage([&] { return base.path(); });
    storage.initialize();
    ProjectRepository repository(storage);
    ProjectController projects;
    MaterialReferenceUpdater updater(storage, repository, projects);
    MaterialLibraryService library(storage, std::make_shared<NoAssets>());
    int passes = 0;
    library.setReferenceRewriter([&](const QList<MaterialPathChange> &changes) {
        ++passes;
        updater.rewrite(changes);
    });
    library.initialize();
    const QString folder = library.typeDirectory(MaterialLibraryType::image) + "/旧";
    QDir().mkpath(folder);
    for (int i = 0; i < kMaterials; ++i) {
        QFile file(folder + QString("/m%1.png").arg(i));
        file.open(QIODevice::WriteOnly);
        file.write("png");
    }
    QDir().mkpath(storage.programsDirectory());
    for (int i = 0; i < kPrograms; ++i) {
        QFile file(storage.programsDirectory() + QString("/p%1.json").arg(i));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray::fromStdString(programUsing(QString("p%1").arg(i), "旧").dump()));
    }
    // The first program is the current one.
    repository.setActiveFile(storage.programsDirectory() + "/p0.json");
    projects.setProject(repository.loadFile(storage.programsDirectory() + "/p0.json"));

    bench::SideBySide steps;
    QString from = "旧", to = "新";
    for (auto _ : state) {
        steps.time("renameGroup", [&] {
            library.renameGroup(MaterialLibraryType::image, from, to);
            updater.lastSave().waitForFinished();
        });
        std::swap(from, to);
        // The floor for reading and writing every program once: copying the folder.
        const QString copy = base.path() + "/programs-copy";
        steps.runTool("cp", "cp", {"-R", storage.programsDirectory(), copy});
        QDir(copy).removeRecursively();
    }
    const QByteArray last = [&] {
        QFile file(storage.programsDirectory() + "/p49.json");
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    if (passes != state.iterations() || !last.contains(QString("material_library/image/%1/m499.png").arg(from).toUtf8()))
        state.SkipWithError("the programs did not follow");
    state.counters["program_bytes"] = double(last.size());
    steps.report(state, "renameGroup", {"cp"});
}
BENCHMARK(BM_RenameFolderUsedByPrograms)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
