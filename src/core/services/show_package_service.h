#pragma once

#include <QFuture>
#include <QStringList>

#include <functional>
#include <memory>

namespace orv {

class ProjectModel;
class StorageService;
struct AppSettings;
using ProjectPtr = std::shared_ptr<const ProjectModel>;

struct ShowPackageImportResult
{
    ProjectPtr project;
    QStringList musicSources;       // as the package's manifest lists them
    QStringList screensaverSources; // likewise
};

struct ShowPackageExportResult
{
    QString target;
    // References whose files are not in the package: missing files, and files outside
    // assets/ and material_library/, which an import could not take.
    QStringList leftOut;
};

// Show packages: a zip of one program with every local file it uses (manifest.json,
// project.json, then the files under their storage-relative paths), written from a
// program and read back into the storage root. Both directions run on a worker thread;
// the futures report progress from 0 to 1000, which a QFutureWatcher delivers on the
// UI thread.
class ShowPackageService
{
public:
    using Progress = std::function<void(qint64 done, qint64 total)>;
    // Bytes free on the file system of a folder.
    using FreeSpaceProbe = std::function<qint64(const QString &folder)>;

    explicit ShowPackageService(StorageService &storage, FreeSpaceProbe freeSpace = {});

    // The program's media (its own settings' music and screensaver lists, else those of
    // globalSettings) packed into target. The package is written beside the target and
    // renamed onto it, so a failure leaves the target as it was. Fails with
    // InvalidStoragePathException for a reference outside the root, and with the storage,
    // JSON and file failures.
    QFuture<ShowPackageExportResult> exportProject(ProjectPtr project, const QString &target,
                                                   const AppSettings &globalSettings);
    ShowPackageExportResult exportNow(const ProjectModel &project, const QString &target,
                                      const AppSettings &globalSettings,
                                      const Progress &progress = {}) const;

    // Checks every entry of the package before anything is extracted, unpacks it into a
    // staging folder of the root, checks the program and the files, adds the package's
    // assets/ and material_library/ files that the root does not hold yet, and writes the
    // program to project.json and its backup. The staging folder and the copy of the
    // package are removed in every case. Fails with RepositoryException "节目包不存在：",
    // "节目包包含非法文件路径：", "节目包版本或类型不兼容", "节目包项目数据无效",
    // "节目包页面数据无效", "节目包组件数据无效" and the size, storage, JSON and file failures.
    QFuture<ShowPackageImportResult> importProject(const QString &package);
    ShowPackageImportResult importNow(const QString &package, const Progress &progress = {}) const;

    // The local references of a program, trimmed, each once, in page and component order.
    static QStringList collectLocalAssetPaths(const ProjectModel &project);
    // Neither empty nor an address with a scheme http, https, rtsp, rtmp, av or dshow.
    static bool isLocalReference(const QString &source);

private:
    StorageService &m_storage;
    FreeSpaceProbe m_freeSpace;
};

} // namespace orv
