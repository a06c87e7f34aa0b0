#pragma once

#include "core/repositories/asset_records.h"

#include <QFuture>
#include <QHash>

#include <memory>
#include <mutex>
#include <vector>

namespace orv {

class ProjectModel;
class StorageService;

// The content-addressed media store under assets/: imports files by their SHA-256,
// resolves stored references, reports missing files and finds and deletes unused ones.
class AssetRepository
{
public:
    explicit AssetRepository(StorageService &storage);
    // Waits for the imports still running.
    ~AssetRepository();
    AssetRepository(const AssetRepository &) = delete;
    AssetRepository &operator=(const AssetRepository &) = delete;

    StorageService &storage() const { return m_storage; }

    // Copies a local file into assets/<folder>/<hex><ext>, hashing it in the same pass, on
    // a worker thread. Content already stored is not copied again, and imports of one
    // file while it is in flight share its result. The future fails with
    // RepositoryException "资源文件不存在：<path>", UnsupportedAssetException
    // "不支持导入此资源：<path>", FileOperationException "复制文件失败：<path>" or the
    // storage failures; a failed import leaves nothing in the store.
    QFuture<AssetImportResult> importLocalFile(const QString &path);

    // A network or capture-device address (http, https, rtsp, rtmp, av://, dshow://),
    // by the text alone. Never fails.
    static bool isNetworkSource(const QString &source);
    // What a loader or player opens: a network source trimmed, anything else as a file
    // inside the storage root (InvalidStoragePathException, StorageNotInitializedException).
    QString resolveAssetPath(const QString &source) const;

    // The program's checked local references whose files are missing; a reference the
    // storage refuses counts as missing.
    AssetValidationReport validateProjectAssets(const ProjectModel &project) const;
    // Files under assets/images, videos, audio and documents that no text references: no
    // string of the program, of project.json, of programs/*.json (backups only stand in
    // for a file that does not read) nor any of the extra references, nor any string of
    // the programs `alsoReferencing` (an editor's undo and redo steps).
    AssetUsageReport scanUnusedAssets(const QStringList &extraReferences, const ProjectModel &project,
                                      const std::vector<std::shared_ptr<const ProjectModel>> &alsoReferencing = {}) const;
    // Deletes the referenced files that exist and counts them; the first refused reference
    // or failed deletion ends the call with its failure.
    int deleteUnusedAssets(const QStringList &references) const;

private:
    AssetImportResult importNow(const QString &path);
    QSet<QString> storedReferences(const ProjectModel &project) const;

    StorageService &m_storage;
    std::mutex m_inFlightMutex;
    QHash<QString, QFuture<AssetImportResult>> m_inFlight;
    // Serialises the check-and-rename that puts a finished copy in place.
    std::mutex m_installMutex;
};

} // namespace orv
