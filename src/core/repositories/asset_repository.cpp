/*
 * Copies media into a content-addressed asset store, resolves references to it, and reports stored
 * files that are missing or unused. importLocalFile runs importNow on a worker thread, keyed by
 * the source's canonical path so concurrent imports of one file share a future. importNow hashes
 * while copying into a hidden side file, then installs it under its digest name while holding
 * m_installMutex. scanUnusedAssets collects every string from the live program, the stored program
 * files and their backups, then lists the asset files that none of those strings names;
 * deleteUnusedAssets removes a chosen list.
 */
#include "core/repositories/asset_repository.h"

#include "core/errors/app_exceptions.h"
#include "core/repositories/project_media_sources.h"
#include "core/repositories/project_repository.h"
#include "core/services/file_service.h"
#include "core/services/json_service.h"
#include "core/services/media_service.h"
#include "core/services/storage_service.h"
#include "core/utils/sha256.h"
#include "models/project_model.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace orv {

namespace {

// Windows separators become "/" so that references compare equal whichever platform wrote them.
QString withSlashes(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// The SHA-256 of a file read as a stream; with `copy` every chunk also goes to that new
// file, which is synced to disk.
QString digestOf(const QString &source, const QString &copy)
{
    const QString failure = QStringLiteral("复制文件失败：") + source;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw FileOperationException(failure);
    Sha256 hash;
    // Every chunk handed out is hashed here, so the copying path and the hash-only path both hash
    // exactly the bytes read; a negative count from read throws.
    const FileService::ChunkReader read = [&](char *buffer, qint64 capacity) {
        const qint64 count = in.read(buffer, capacity);
        if (count < 0)
            throw FileOperationException(failure);
        hash.update(buffer, std::size_t(count));
        return count;
    };
    if (!copy.isEmpty()) {
        FileService::writeNewFile(copy, read, failure);
    } else {
        // Without a copy target the file is read in 1 MiB chunks until read returns 0 at end of
        // file.
        QByteArray buffer(1 << 20, Qt::Uninitialized);
        while (read(buffer.data(), buffer.size()) > 0) {
        }
    }
    return hash.hexDigest();
}

// Whether the folder holds a stored file of this size and extension, so that the
// content may be there already and is worth hashing before copying.
bool mayHoldContent(const QString &folder, const QString &extension, qint64 size)
{
    // Stored files are named <hex digest><extension>, so besides the glob the stem must be a
    // digest; side files and anything else in the folder are skipped. For "….mp4" the last four
    // characters are chopped before the check.
    const QString pattern = QLatin1Char('*') + extension;
    QDirIterator it(folder, {pattern}, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.size() == size && Sha256::isHexDigest(info.fileName().chopped(extension.size())))
            return true;
    }
    return false;
}

// Every string at any depth of a JSON value, trimmed, as written and in the normalised
// form a stored reference resolves by ("\" as "/", "./" and "x/.." folded).
void addStrings(const Json &value, QSet<QString> &out)
{
    // Numbers, booleans and null add nothing; empty or blank strings are skipped.
    if (value.is_string()) {
        const QString text = QString::fromStdString(value.get_ref<const std::string &>()).trimmed();
        if (text.isEmpty())
            return;
        out.insert(text);
        // For example " .\assets\video\x.mp4 " adds both the trimmed text and
        // "assets/video/x.mp4".
        out.insert(QDir::cleanPath(withSlashes(text)));
    } else if (value.is_structured()) {
        for (const Json &item : value)
            addStrings(item, out);
    }
}

// The strings of a stored program file; a file that does not read or decode gives
// those of its backup, so that the files of a program that would be restored from it
// are kept.
void addStoredFile(const QString &file, QSet<QString> &out)
{
    // The backup is tried when the main file does not exist or throws while reading or decoding;
    // if both fail, nothing is added.
    for (const QString &candidate : {file, ProjectRepository::backupFileFor(file)}) {
        try {
            if (const std::optional<QString> text = FileService::readUtf8IfExists(candidate)) {
                addStrings(JsonService::decodeMap(*text), out);
                return;
            }
        } catch (const std::exception &) {
            // Try the backup.
        }
    }
}

} // namespace

// Only a reference is kept, so the storage must outlive the repository.
AssetRepository::AssetRepository(StorageService &storage) : m_storage(storage) {}

// The futures are copied under the lock and waited on outside it, because each finishing task
// takes m_inFlightMutex to remove its own entry; waiting while holding the lock would deadlock.
AssetRepository::~AssetRepository()
{
    QList<QFuture<AssetImportResult>> running;
    {
        std::lock_guard lock(m_inFlightMutex);
        running = m_inFlight.values();
    }
    for (QFuture<AssetImportResult> &future : running) {
        try {
            // waitForFinished rethrows the exception a task stored with setException.
            future.waitForFinished();
        } catch (...) {
            // A failed import has told its caller already.
        }
    }
}

bool AssetRepository::isNetworkSource(const QString &source)
{
    const QString text = source.trimmed().toLower();
    if (text.startsWith(QLatin1String("av://")) || text.startsWith(QLatin1String("dshow://")))
        return true;
    const QUrl url(text);
    if (!url.isValid())
        return false;
    static const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("rtsp"), QStringLiteral("rtmp")};
    return schemes.contains(url.scheme());
}

// Non-network sources go through storage resolution, which can throw InvalidStoragePathException
// for a path outside storage.
QString AssetRepository::resolveAssetPath(const QString &source) const
{
    if (isNetworkSource(source))
        return source.trimmed();
    return m_storage.resolveRelativePath(source);
}

QFuture<AssetImportResult> AssetRepository::importLocalFile(const QString &path)
{
    const QFileInfo info(path);
    // Existing files are keyed canonically, so two spellings of one path (a symlink, "..") share
    // one import; a missing file keys by its absolute path and then fails in importNow.
    const QString key = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    std::lock_guard lock(m_inFlightMutex);
    // The lock is held through lookup, start and insert, so a task's own removal, which needs the
    // same lock, always comes after its insert.
    if (const auto found = m_inFlight.constFind(key); found != m_inFlight.cend())
        return *found;
    QFuture<AssetImportResult> future =
        QtConcurrent::run([this, path, key](QPromise<AssetImportResult> &promise) {
            std::optional<AssetImportResult> result;
            std::exception_ptr failure;
            try {
                result = importNow(path);
            } catch (...) {
                failure = std::current_exception();
            }
            {
                // The entry is removed before the future finishes, so a caller who sees it
                // finished and imports again starts a fresh import instead of getting the old
                // future.
                std::lock_guard done(m_inFlightMutex);
                m_inFlight.remove(key);
            }
            // The repository is not touched from here on, so it may be gone already.
            if (failure)
                promise.setException(failure);
            else
                promise.addResult(std::move(*result));
        });
    m_inFlight.insert(key, future);
    return future;
}

AssetImportResult AssetRepository::importNow(const QString &path)
{
    const QFileInfo info(path);
    // Directories and missing paths are refused here.
    if (!info.isFile())
        throw RepositoryException(QStringLiteral("资源文件不存在：") + path);
    const MediaKind kind = MediaService::detectKind(path);
    const std::optional<AssetDirectory> directory = MediaService::assetDirectoryFor(kind);
    if (!directory)
        throw UnsupportedAssetException(QStringLiteral("不支持导入此资源：") + path);
    const QString extension = MediaService::extensionOf(path);
    const QString folder =
        m_storage.resolveRelativePath(QStringLiteral("assets/") + enumName(*directory));
    FileService::ensureDirectory(folder);

    // The relative reference is built with "/" separators and its absolute path is resolved
    // through storage.
    const auto resultFor = [&](const QString &digest) {
        const QString reference =
            withSlashes(StorageService::assetRelativePath(*directory, digest + extension));
        return AssetImportResult{reference, m_storage.resolveRelativePath(reference), kind};
    };
    // Content that is probably stored already is hashed first, so it is not copied again.
    if (mayHoldContent(folder, extension, info.size())) {
        AssetImportResult stored = resultFor(digestOf(path, {}));
        if (QFileInfo(stored.absolutePath).isFile())
            return stored;
    }
    // The side file lives in the target folder, starts with "." and ends in ".copying", so its
    // name never passes the digest check in mayHoldContent.
    const QString side = folder + QStringLiteral("/.")
        + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".copying");
    AssetImportResult result = resultFor(digestOf(path, side));
    // The existence check and the install run under one mutex, so of two concurrent imports with
    // identical content only one installs and the other discards its side copy.
    std::lock_guard lock(m_installMutex);
    if (QFileInfo(result.absolutePath).isFile())
        QFile::remove(side);
    else
        FileService::installFile(side, result.absolutePath, QStringLiteral("复制文件失败：") + path);
    return result;
}

AssetValidationReport AssetRepository::validateProjectAssets(const ProjectModel &project) const
{
    // Only local references are checked; anything isNetworkSource accepts is left out.
    const QStringList references = ProjectMediaSources::collect(
        project, ProjectMediaSources::Scope::checked, &AssetRepository::isNetworkSource);
    QStringList missing;
    for (const QString &reference : references) {
        QString file = reference;
        // A relative reference that storage refuses to resolve counts as missing instead of
        // throwing.
        if (!QFileInfo(reference).isAbsolute()) {
            try {
                file = m_storage.resolveRelativePath(reference);
            } catch (const InvalidStoragePathException &) {
                missing.append(reference);
                continue;
            }
        }
        if (!QFileInfo(file).isFile())
            missing.append(reference);
    }
    std::sort(missing.begin(), missing.end());
    return {missing};
}

QSet<QString> AssetRepository::storedReferences(const ProjectModel &project) const
{
    QSet<QString> references;
    addStrings(project.toJson(), references);
    // Backups of program files are read only through addStoredFile, as a fallback when their main
    // file fails.
    addStoredFile(m_storage.projectFile(), references);
    const QDir programs(m_storage.programsDirectory());
    const QStringList files = programs.entryList({QStringLiteral("*.json")}, QDir::Files);
    for (const QString &name : files) {
        if (!name.endsWith(QLatin1String(".backup.json")))
            addStoredFile(programs.filePath(name), references);
    }
    return references;
}

AssetUsageReport AssetRepository::scanUnusedAssets(const QStringList &extraReferences, const ProjectModel &project,
                                                   const std::vector<std::shared_ptr<const ProjectModel>> &alsoReferencing) const
{
    QSet<QString> references = storedReferences(project);
    for (const auto &program : alsoReferencing) {
        // Null program pointers are skipped.
        if (program)
            addStrings(program->toJson(), references);
    }
    addStrings(toJsonValue(extraReferences), references);
    AssetUsageReport report;
    for (const AssetDirectory directory : enumValues<AssetDirectory>()) {
        const QString folder =
            m_storage.resolveRelativePath(QStringLiteral("assets/") + enumName(directory));
        // Subdirectories, hidden and system files are walked too, so side files left by an
        // interrupted copy also appear as unused.
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            // Made relative with "/" so it matches the references as stored; addStrings also added
            // the cleaned forms of each string.
            const QString reference = withSlashes(m_storage.toRelativePath(it.filePath()));
            if (!references.contains(reference)) {
                report.unused.push_back({reference, it.fileInfo().size()});
                report.totalBytes += report.unused.back().sizeBytes;
            }
        }
    }
    // Ties in size are ordered by path ascending, so the order is fixed: sizes 10, 10, 5 at "b",
    // "a", "c" sort as a, b, c.
    std::sort(report.unused.begin(), report.unused.end(),
              [](const UnusedAssetEntry &a, const UnusedAssetEntry &b) {
                  return a.sizeBytes != b.sizeBytes ? a.sizeBytes > b.sizeBytes
                                                    : a.relativePath < b.relativePath;
              });
    return report;
}

int AssetRepository::deleteUnusedAssets(const QStringList &references) const
{
    int deleted = 0;
    for (const QString &reference : references) {
        // Resolution can throw for a reference outside storage, ending the loop early.
        const QString file = m_storage.resolveRelativePath(reference);
        const QFileInfo info(file);
        // Entries already gone or that are directories are skipped and not counted; a dangling
        // symlink fails isFile but is still removed.
        if (!info.isFile() && !info.isSymLink())
            continue;
        // The first failed removal throws, so files deleted before it stay deleted and their count
        // is not returned.
        if (!QFile::remove(file))
            throw FileOperationException(QStringLiteral("删除文件失败：") + file);
        ++deleted;
    }
    return deleted;
}

} // namespace orv
