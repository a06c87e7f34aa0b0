/*
 * Imports a show package zip into the storage root. The package is copied beside a fresh staging
 * folder, its entries are checked, extracted and verified there, then the manifest and program are
 * read and the store folders are merged into the root. run fixes the order: copy, extract,
 * readPackage, install, then the program written as the project file and its backup. m_root and
 * m_total are set by run and used by the other steps, so run must set them first. StagingCleanup
 * removes the staging folder and the copy on every exit.
 */
#include "core/services/show_package_import.h"

#include "core/errors/app_exceptions.h"
#include "core/repositories/project_repository.h"
#include "core/services/file_service.h"
#include "core/services/json_service.h"
#include "core/services/storage_service.h"
#include "core/utils/sha256.h"
#include "core/utils/zip_reader.h"
#include "models/project_model.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUuid>

namespace orv {

namespace {

const QString kManifest = QStringLiteral("manifest.json");
const QString kProject = QStringLiteral("project.json");
// The only top-level folders that may carry files in a package, and the folders install merges
// into the root.
const QStringList kStoreFolders = {QStringLiteral("assets"), QStringLiteral("material_library")};

RepositoryException illegalPath(const QString &name)
{
    return RepositoryException(QStringLiteral("节目包包含非法文件路径：") + name);
}

RepositoryException damaged(const QString &name)
{
    return RepositoryException(QStringLiteral("节目包文件已损坏：") + name);
}

bool isUnder(const QString &path, const QString &folder)
{
    // Compares whole segments: "assets" and "assets/x" are under "assets", but "assetsx" is not.
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The library's own records (tags, trash) describe this device's files; a package's copy
// is never installed.
bool isLibraryRecord(const QString &path)
{
    // Matches the exact metadata file and the trash folder with everything inside it, e.g.
    // material_library/.trash/a.png.
    return path == QLatin1String("material_library/.metadata.json")
        || isUnder(path, QStringLiteral("material_library/.trash"));
}

// A file may be the manifest, the program or lie in a store folder; a folder entry may
// only name a store folder or one inside it.
bool isExpected(const QString &path, bool isDirectory)
{
    // A store folder itself passes only as a folder entry, so a file named "assets" is refused
    // while "assets/images/x.png" passes as a file.
    for (const QString &folder : kStoreFolders) {
        if (isUnder(path, folder) && (isDirectory || path != folder))
            return true;
    }
    // At the top level only the manifest and the project file are allowed, and only as files.
    return !isDirectory && (path == kManifest || path == kProject);
}

// The digest a stored asset's name promises: assets/<folder>/<64 hex>[.<ext>].
QString promisedDigest(const QString &path)
{
    // Only a path exactly three segments deep under assets can promise a digest; any other path
    // gives none, and its file is then stored without a check.
    const QStringList segments = path.split(QLatin1Char('/'));
    if (segments.size() != 3 || segments[0] != QLatin1String("assets"))
        return {};
    const auto &folders = enumNames(AssetDirectory{});
    const QString &name = segments[2];
    // The middle segment must be one of AssetDirectory's names. The name must be exactly 64
    // characters long, or have a dot right after them; a 70-character name without a dot there
    // promises nothing.
    if (std::find(folders.begin(), folders.end(), segments[1]) == folders.end() || name.size() < 64 || (name.size() > 64 && name.at(64) != QLatin1Char('.')))
        return {};
    const QString digest = name.left(64);
    // A 64-character prefix that is not hex gives none, so only names shaped like a digest are
    // checked.
    return Sha256::isHexDigest(digest) ? digest : QString();
}

// A missing key gives an empty list and a non-array value is an error. Non-string items in the
// array are dropped without complaint.
QStringList manifestList(const Json &manifest, const char *key)
{
    const auto found = manifest.find(key);
    if (found == manifest.end())
        return {};
    if (!found->is_array())
        throw RepositoryException(QStringLiteral("节目包清单数据无效"));
    QStringList list;
    for (const Json &item : *found) {
        if (item.is_string())
            list.append(QString::fromStdString(item.get<std::string>()));
    }
    return list;
}

QString readPackageFile(const QString &staging, const QString &name)
{
    // The name is relative to staging. A missing file is a package error here rather than an empty
    // result.
    const std::optional<QString> text = FileService::readUtf8IfExists(staging + QLatin1Char('/') + name);
    if (!text)
        throw RepositoryException(QStringLiteral("节目包缺少文件：") + name);
    return *text;
}

// Removes the staging folder and the package's copy however the import ends.
class StagingCleanup
{
public:
    StagingCleanup(QString staging, QString copy) : m_staging(std::move(staging)), m_copy(std::move(copy)) {}
    // Both removals ignore failure and a missing target, since run has already removed the copy on
    // success and the folder may not exist.
    ~StagingCleanup()
    {
        QFile::remove(m_copy);
        QDir(m_staging).removeRecursively();
    }
    // Not copyable, so the removal happens once, when the single guard in run goes out of scope.
    StagingCleanup(const StagingCleanup &) = delete;
    StagingCleanup &operator=(const StagingCleanup &) = delete;

private:
    QString m_staging;
    QString m_copy;
};

} // namespace

ShowPackageImport::ShowPackageImport(StorageService &storage,
                                     const ShowPackageService::FreeSpaceProbe &freeSpace,
                                     const ShowPackageService::Progress &progress)
    : m_storage(storage), m_freeSpace(freeSpace), m_progress(progress)
{
}

// Reports bytes done out of m_total, which extract enlarges after run has set it; an empty
// callback is skipped.
void ShowPackageImport::report(qint64 done)
{
    if (m_progress)
        m_progress(done, m_total);
}

void ShowPackageImport::requireSpace(qint64 bytes) const
{
    // m_root must already be set by run; the probe is asked about the root's free space on each
    // call.
    if (bytes > m_freeSpace(m_root))
        throw RepositoryException(QStringLiteral("存储空间不足，无法导入节目包"));
}

std::vector<ShowPackageImport::PlannedEntry>
ShowPackageImport::checkEntries(const std::vector<ZipEntry> &entries) const
{
    std::vector<PlannedEntry> planned;
    QSet<QString> files;
    QSet<QString> folders;
    for (const ZipEntry &entry : entries) {
        QString unified = entry.name;
        // Backslashes become slashes first, so Windows-style names meet the same checks. A ':' as
        // the second character marks a drive such as "C:/x".
        unified.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const bool drive = unified.size() >= 2 && unified.at(1) == QLatin1Char(':');
        // Absolute, drive-qualified, special and ".."-containing names are refused before
        // cleaning, because cleanPath would fold ".." away and hide it.
        if (unified.isEmpty() || unified.startsWith(QLatin1Char('/')) || drive || entry.isSpecial
            || unified.split(QLatin1Char('/')).contains(QStringLiteral("..")))
            throw illegalPath(entry.name);
        // cleanPath collapses forms such as "a//b" and "a/./b" into "a/b", so two spellings of one
        // name meet in the clash sets.
        const QString path = QDir::cleanPath(unified);
        // A name used twice, or for a file and a folder, would overwrite what was checked.
        const bool clash = files.contains(path) || (!entry.isDirectory && folders.contains(path));
        if (!isExpected(path, entry.isDirectory) || clash)
            throw illegalPath(entry.name);
        (entry.isDirectory ? folders : files).insert(path);
        // Keeps a pointer into the caller's entry list, so that list must outlive the plan;
        // extract keeps its ZipReader alive for the whole loop.
        planned.push_back({&entry, path});
    }
    qint64 total = 0;
    for (const PlannedEntry &item : planned) {
        const ZipEntry &entry = *item.entry;
        if (entry.isDirectory)
            continue;
        // Guards against zip bombs: above kBombMinimumBytes, integer size divided by kBombRatio
        // must stay below the compressed size. A compressed size of 0 counts as 1, so any large
        // entry with no compressed bytes is refused.
        if (entry.size > kBombMinimumBytes
            && entry.size / kBombRatio >= std::max<std::int64_t>(entry.compressedSize, 1))
            throw RepositoryException(QStringLiteral("节目包文件大小异常：") + entry.name);
        // Only files add to the total; folder entries are skipped above.
        total += entry.size;
    }
    // Space is checked against the declared sizes before any file is extracted, on top of run's
    // check for the copy.
    requireSpace(total);
    return planned;
}

void ShowPackageImport::extract(const QString &archive, const QString &package,
                                const QString &staging)
{
    const ZipReader zip(archive, package);
    // All entries are checked before the first one is written, so a bad entry leaves the staging
    // folder empty.
    const std::vector<PlannedEntry> planned = checkEntries(zip.entries());
    // m_total already holds the package size from run's copy step. Extraction adds the file sizes,
    // and done starts after the copy, so progress continues rather than restarting.
    const qint64 copied = m_total;
    for (const PlannedEntry &item : planned)
        m_total += item.entry->isDirectory ? 0 : item.entry->size;
    qint64 done = copied;
    report(done);
    for (const PlannedEntry &item : planned) {
        const ZipEntry &entry = *item.entry;
        // item.path has passed checkEntries, so the target stays inside staging.
        const QString target = staging + QLatin1Char('/') + item.path;
        if (entry.isDirectory) {
            FileService::ensureDirectory(target);
            continue;
        }
        // Creates parent folders for files whose folder has no entry of its own in the zip.
        FileService::ensureDirectory(QFileInfo(target).absolutePath());
        const QString digest = promisedDigest(item.path);
        Sha256 hash;
        const std::unique_ptr<ZipReader::Stream> stream = zip.open(entry);
        qint64 extracted = 0;
        // Reads no further than one chunk past the declared size, whatever the data says.
        FileService::writeNewFile(
            target,
            [&](char *buffer, qint64 capacity) {
                const qint64 count = stream->read(buffer, capacity);
                extracted += count;
                // extracted counts bytes as they arrive, so an overrun is caught on the first
                // chunk that crosses the declared size.
                if (extracted > entry.size)
                    throw damaged(entry.name);
                // Files without a promised digest are not hashed.
                if (!digest.isEmpty())
                    hash.update(buffer, std::size_t(count));
                report(done + extracted);
                return count;
            },
            QStringLiteral("解压节目包失败：") + entry.name);
        // A short stream counts as damage too: the file must hold exactly the declared number of
        // bytes.
        if (extracted != entry.size)
            throw damaged(entry.name);
        // Bytes under a digest-named path must hash to that name; install relies on this when it
        // keeps an existing file of the same name.
        if (!digest.isEmpty() && hash.hexDigest() != digest)
            throw RepositoryException(QStringLiteral("节目包资源校验失败：") + entry.name);
        done += extracted;
    }
}

ShowPackageImportResult ShowPackageImport::readPackage(const QString &staging) const
{
    const Json manifest = JsonService::decodeMap(readPackageFile(staging, kManifest));
    const Json &type = jsonAt(manifest, "type");
    const Json &version = jsonAt(manifest, "version");
    // Only a string type "orvanta_show" with integer version 1 is accepted.
    if (!type.is_string() || type.get<std::string>() != "orvanta_show"
        || !version.is_number_integer() || version.get<std::int64_t>() != 1)
        throw RepositoryException(QStringLiteral("节目包版本或类型不兼容"));
    ShowPackageImportResult result;
    result.musicSources = manifestList(manifest, "musicSources");
    result.screensaverSources = manifestList(manifest, "screensaverSources");

    ProjectPtr project = JsonService::decodeProject(readPackageFile(staging, kProject));
    // validate throws package-specific messages for project, page and component data.
    ProjectRepository::validate(*project, {QStringLiteral("节目包项目数据无效"),
                                           QStringLiteral("节目包页面数据无效"),
                                           QStringLiteral("节目包组件数据无效")});
    bool plainId = true;
    try {
        // Called only for its check: InvalidStoragePathException marks an id that cannot name a
        // program file, and that id is then replaced.
        m_storage.programFile(project->id);
    } catch (const InvalidStoragePathException &) {
        plainId = false;
    }
    // An id that is not a plain file name would place the library file elsewhere, and
    // the device's own keys (edit password, storage path) are never taken from a package.
    if (!plainId || project->programSettings) {
        // The decoded project is shared and const, so the changes go into a copy.
        auto adjusted = std::make_shared<ProjectModel>(*project);
        if (!plainId)
            adjusted->id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (adjusted->programSettings)
            adjusted->programSettings =
                std::make_shared<AppSettings>(adjusted->programSettings->withoutDeviceKeys());
        project = adjusted;
    }
    result.project = project;
    return result;
}

void ShowPackageImport::install(const QString &staging, const QString &folder) const
{
    const QString source = staging + QLatin1Char('/') + folder;
    // A store folder absent from the package leaves nothing to install.
    if (!QFileInfo(source).isDir())
        return;
    FileService::ensureDirectory(m_root + QLatin1Char('/') + folder);
    // Listed first: the files move out of the tree while it is walked.
    QStringList files;
    QDirIterator it(source, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // The path below staging, e.g. material_library/a.png, is reused unchanged below the root.
        const QString relative = it.filePath().mid(staging.size() + 1);
        if (isLibraryRecord(relative))
            continue;
        // Folders are created as they are met, so every installed file has its parent folder.
        if (it.fileInfo().isDir())
            FileService::ensureDirectory(m_root + QLatin1Char('/') + relative);
        else
            files.append(relative);
    }
    for (const QString &relative : files) {
        const QString target = m_root + QLatin1Char('/') + relative;
        const QFileInfo existing(target);
        // Stored files are kept: an asset of the same name holds the same bytes.
        if (existing.exists() || existing.isSymLink())
            continue;
        // The file moves from staging to the root; a failure throws with the file's relative path.
        FileService::installFile(staging + QLatin1Char('/') + relative, target,
                                 QStringLiteral("安装节目包文件失败：") + relative);
    }
}

ShowPackageImportResult ShowPackageImport::run(const QString &package)
{
    // Checked before anything is created, so a missing package leaves the root untouched.
    if (!QFileInfo(package).isFile())
        throw RepositoryException(QStringLiteral("节目包不存在：") + package);
    // requireSpace and install read m_root; an empty root counts as not set.
    m_root = m_storage.root().value_or(QString());
    if (m_root.isEmpty())
        throw StorageNotInitializedException();

    // The staging name comes from the current microseconds and counts up until neither the folder
    // nor its .zip exists, e.g. a taken .import-1000 gives .import-1001.
    qint64 stamp = Timestamp::nowUtc().microsecondsSinceEpoch();
    QString staging;
    do {
        staging = m_root + QStringLiteral("/.import-") + QString::number(stamp++);
    } while (QFileInfo::exists(staging) || QFileInfo::exists(staging + QStringLiteral(".zip")));
    // A failed mkdir throws before the cleanup guard exists, so nothing is removed.
    if (!QDir().mkdir(staging))
        throw FileOperationException(QStringLiteral("创建目录失败：") + staging);
    const QString copy = staging + QStringLiteral(".zip");
    // From here on, every exit, thrown or normal, removes the staging folder and the copy.
    const StagingCleanup cleanup(staging, copy);

    // The first progress total is the package size, which covers the copy step.
    m_total = QFileInfo(package).size();
    // Space for the copy is checked before copying.
    requireSpace(m_total);
    FileService::copyFileAtomically(copy, package);
    extract(copy, package, staging);
    // Freeing the copy's space before install; the guard's later removal of the missing file does
    // nothing.
    QFile::remove(copy);

    // The manifest and program are checked before anything is installed, so a package that fails
    // here leaves the root's store folders untouched.
    ShowPackageImportResult result = readPackage(staging);
    for (const QString &folder : kStoreFolders)
        install(staging, folder);
    // The program is written as project.json and its backup, not into programs/. The returned
    // result carries the id as written, including any replacement.
    const QByteArray text = QByteArray::fromStdString(JsonService::encodeProject(*result.project));
    FileService::writeUtf8Atomically(m_storage.projectFile(), text);
    FileService::writeUtf8Atomically(m_storage.projectBackupFile(), text);
    // A final report of the full total, so progress reaches its end after install and the writes.
    report(m_total);
    return result;
}

} // namespace orv
