/*
 * Packs one program and the local files it uses into a show package, and hands importing to
 * ShowPackageImport. exportNow gathers the program's local references together with the music and
 * screensaver lists of the effective settings, resolves each one through StorageService, and keeps
 * only the files under assets/ or material_library/. It writes manifest.json, project.json and
 * those files into a ".tmp" zip beside the target, then installs that zip onto the target.
 * exportProject and importProject run the same work through runWithProgress; their lambdas capture
 * this, so the service must outlive the futures they return.
 */
#include "core/services/show_package_service.h"

#include "core/repositories/project_media_sources.h"
#include "core/services/file_service.h"
#include "core/services/json_service.h"
#include "core/services/media_service.h"
#include "core/services/show_package_import.h"
#include "core/services/storage_service.h"
#include "core/utils/zip_writer.h"
#include "models/project_model.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QSet>
#include <QStorageInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace orv {

namespace {

// Runs work(progress) on the thread pool; the future carries its result or its exception
// and its progress scaled to 0..1000.
template <class T, class Work>
QFuture<T> runWithProgress(Work work)
{
    // The QPromise<T>& parameter gives the task direct control of the future's result, exception
    // and progress; work is moved into the lambda so it lives as long as the task.
    return QtConcurrent::run([work = std::move(work)](QPromise<T> &promise) {
        promise.setProgressRange(0, 1000);
        // The callback refers to the promise, so it is valid only while the task runs. Example:
        // done 3 of total 4 gives 750; a done past total is clamped to 1000; a total of zero or
        // less reports nothing.
        const ShowPackageService::Progress progress = [&promise](qint64 done, qint64 total) {
            if (total > 0)
                promise.setProgressValue(int(std::clamp<qint64>(done, 0, total) * 1000 / total));
        };
        // Catching everything stores the failure in the future, so result() or waitForFinished()
        // rethrows it on the caller's thread instead of it escaping the pool thread.
        try {
            promise.addResult(work(progress));
        } catch (...) {
            promise.setException(std::current_exception());
        }
    });
}

// entry becomes the name inside the zip; file is the absolute path that resolveRelativePath
// returned.
struct PackedFile
{
    QString entry; // storage-relative, "/" separators
    QString file;
};

bool isStoreEntry(const QString &entry)
{
    // Only these two trees go into a package; a reference anywhere else ends up in leftOut.
    return entry.startsWith(QLatin1String("assets/"))
        || entry.startsWith(QLatin1String("material_library/"));
}

// The local sources of a settings list, as written, and their trimmed forms in `files`.
QStringList localSources(const QStringList &sources, QStringList &files)
{
    // The sources are returned as written so that the manifest repeats the settings' own text.
    // Their trimmed forms join `files` once each, so they are resolved together with the program's
    // references, and an empty or remote source is skipped.
    QStringList local;
    for (const QString &source : sources) {
        if (!ShowPackageService::isLocalReference(source))
            continue;
        local.append(source);
        if (!files.contains(source.trimmed()))
            files.append(source.trimmed());
    }
    return local;
}

} // namespace

ShowPackageService::ShowPackageService(StorageService &storage, FreeSpaceProbe freeSpace)
    : m_storage(storage), m_freeSpace(std::move(freeSpace))
{
    if (!m_freeSpace)
        m_freeSpace = [](const QString &folder) { return QStorageInfo(folder).bytesAvailable(); };
}

bool ShowPackageService::isLocalReference(const QString &source)
{
    static const QStringList remote = {QStringLiteral("http"), QStringLiteral("https"),
                                       QStringLiteral("rtsp"), QStringLiteral("rtmp"),
                                       QStringLiteral("av"),   QStringLiteral("dshow")};
    // The scheme is read from the text itself: "av://dshow:video=x" is no valid URL but is
    // a capture device all the same.
    return !source.trimmed().isEmpty() && !remote.contains(MediaService::urlScheme(source));
}

QStringList ShowPackageService::collectLocalAssetPaths(const ProjectModel &project)
{
    return ProjectMediaSources::collect(project, ProjectMediaSources::Scope::packaged,
                                        [](const QString &source) { return !isLocalReference(source); });
}

ShowPackageExportResult ShowPackageService::exportNow(const ProjectModel &project,
                                                      const QString &target,
                                                      const AppSettings &globalSettings,
                                                      const Progress &progress) const
{
    QStringList references = collectLocalAssetPaths(project);
    // A program without its own settings falls back to globalSettings for both lists.
    const AppSettings &settings = project.programSettings ? *project.programSettings : globalSettings;
    const QStringList music = localSources(settings.backgroundMusicSources, references);
    const QStringList screensaver = localSources(settings.screensaverSources, references);

    // Every reference is resolved before anything is written: a refused one fails the
    // export with the target untouched.
    ShowPackageExportResult result{target, {}};
    std::vector<PackedFile> packed;
    QSet<QString> packedReferences;
    QSet<QString> entries;
    // resolveRelativePath throws for a reference that escapes the root, which ends the export
    // before the zip exists. A missing file or a folder gives an empty entry and is left out, as
    // is a file outside the two store trees; "programs/x.json", for example, is left out.
    for (const QString &reference : references) {
        const QString file = m_storage.resolveRelativePath(reference);
        // toRelativePath returns platform separators, so on Windows "assets\img\a.png" becomes
        // "assets/img/a.png" here before the prefix test and before it is used as a zip name.
        const QString entry = QDir::fromNativeSeparators(
            QFileInfo(file).isFile() ? m_storage.toRelativePath(file) : QString());
        if (entry.isEmpty() || !isStoreEntry(entry)) {
            result.leftOut.append(reference);
            continue;
        }
        // Two spellings of one file, such as "assets/x/a.png" and "assets/x/./a.png", both count
        // as packed, but the file goes into the zip once.
        packedReferences.insert(reference);
        if (!entries.contains(entry)) {
            entries.insert(entry);
            packed.push_back({entry, file});
        }
    }
    // A source goes into the manifest only if its trimmed form was packed, and it keeps its
    // original text there.
    const auto listed = [&](const QStringList &sources) {
        Json list = Json::array();
        for (const QString &source : sources) {
            if (packedReferences.contains(source.trimmed()))
                list.push_back(source.toStdString());
        }
        return list;
    };

    Json manifest = Json::object();
    manifest["type"] = "orvanta_show";
    manifest["version"] = 1;
    manifest["projectId"] = project.id.toStdString();
    manifest["projectName"] = project.name.toStdString();
    manifest["exportedAt"] = Timestamp::nowUtc().toIsoString();
    if (Json list = listed(music); !list.empty())
        manifest["musicSources"] = std::move(list);
    if (Json list = listed(screensaver); !list.empty())
        manifest["screensaverSources"] = std::move(list);

    // The device's own keys never leave it.
    ProjectModel packaged = project;
    if (packaged.programSettings)
        packaged.programSettings = std::make_shared<AppSettings>(packaged.programSettings->withoutDeviceKeys());

    FileService::ensureDirectory(QFileInfo(target).absolutePath());
    // Because the temporary file sits in the same folder as the target, installing it never
    // crosses file systems.
    const QString temp = target + QStringLiteral(".tmp");
    try {
        ZipWriter zip(temp);
        zip.addBytes(QStringLiteral("manifest.json"),
                     QByteArray::fromStdString(JsonService::encodeCompact(manifest)), true);
        zip.addBytes(QStringLiteral("project.json"),
                     QByteArray::fromStdString(JsonService::encodeProject(packaged)), true);
        for (const PackedFile &file : packed)
            zip.addFile(file.entry, file.file, false);
        // close reports a share from 0 to 1, which is passed on out of 1000 so that
        // runWithProgress's scaling leaves it unchanged.
        zip.close([&](double share) {
            if (progress)
                progress(qint64(share * 1000), 1000);
        });
        FileService::installFile(temp, target, QStringLiteral("写入节目包失败：") + target);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    return result;
}

QFuture<ShowPackageExportResult> ShowPackageService::exportProject(ProjectPtr project,
                                                                   const QString &target,
                                                                   const AppSettings &globalSettings)
{
    // globalSettings is copied into the lambda, so the caller's settings may change while the
    // export runs; the shared pointer keeps the program alive until the task ends.
    return runWithProgress<ShowPackageExportResult>(
        [this, project = std::move(project), target, globalSettings](const Progress &progress) {
            return exportNow(*project, target, globalSettings, progress);
        });
}

ShowPackageImportResult ShowPackageService::importNow(const QString &package,
                                                      const Progress &progress) const
{
    // Each call builds its own import, which holds references to the storage, the probe and
    // progress and is used up by this single run.
    return ShowPackageImport(m_storage, m_freeSpace, progress).run(package);
}

QFuture<ShowPackageImportResult> ShowPackageService::importProject(const QString &package)
{
    return runWithProgress<ShowPackageImportResult>(
        [this, package](const Progress &progress) { return importNow(package, progress); });
}

} // namespace orv
