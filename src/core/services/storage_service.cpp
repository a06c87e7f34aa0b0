/*
 * Chooses the storage root, can move it elsewhere, and turns storage-relative references into
 * absolute paths and back. initialize builds the default root under the base directory, follows
 * the storage.pointer file found there, copies a legacy folder into an empty root, and creates the
 * asset and program folders. migrateTo checks the new folder against the current root by text and
 * by real path, copies data into it when it holds none, writes both pointer files and then
 * switches the root. The root sits behind a mutex, and every path method reads it again through
 * requireRoot, which throws until initialize or migrateTo has set it. copyDirectory walks trees
 * with copyTree and makes the result durable with one sync at the end.
 */
#include "core/services/storage_service.h"

#include "core/errors/app_exceptions.h"
#include "core/services/file_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace orv {

namespace {

// This file is kept in the default root and in each root that migrateTo sets up; the copy in the
// default root is the one resolveConfiguredRoot reads.
const QString kPointerName = QStringLiteral("storage.pointer");

// A relative path is resolved against the working directory, while links are left as they are.
QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

constexpr Qt::CaseSensitivity kPathCase =
#ifdef Q_OS_WIN
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

// True when path lies strictly below dir; both cleaned and absolute.
bool isInside(const QString &path, const QString &dir)
{
    // With dir "/data", the path "/data/a" is inside, "/database" is not because of the added
    // slash, and "/data" itself is not because it must be longer than the prefix.
    if (path.isEmpty() || dir.isEmpty())
        return false;
    const QString prefix = dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
    return path.size() > prefix.size() && path.startsWith(prefix, kPathCase);
}

bool startsWithDrive(const QString &path)
{
    // Matches forms such as "C:/x" and "c:x", which are then refused as references even though
    // they do not start with a slash.
    return path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter();
}

// Walks source into target. `ancestors` holds the real paths of the folders being
// copied, so a link back up the tree is passed over instead of followed forever;
// `output` is the target's real path, so a target inside the source is not re-copied.
void copyTree(const QString &source, const QString &target, QStringList &ancestors,
              const QString &output)
{
    // An empty real path, from a missing source or a broken link, is skipped without error.
    const QString real = QFileInfo(source).canonicalFilePath();
    if (real.isEmpty() || real == output || ancestors.contains(real))
        return;
    // Only the current chain of folders is held: the entry is popped after its subtree, so a
    // folder reached through two sibling links is copied both times.
    ancestors.append(real);
    FileService::ensureDirectory(target);
    const QFileInfoList entries = QDir(source).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString to = target + QLatin1Char('/') + entry.fileName();
        // isDir and isFile follow links, so a linked folder is copied as a folder, and entries
        // that are neither, such as broken links, are skipped.
        if (entry.isDir())
            copyTree(entry.filePath(), to, ancestors, output);
        else if (entry.isFile())
            FileService::copyFileAtomically(to, entry.filePath(), FileService::Sync::byCaller);
    }
    ancestors.removeLast();
}

// Copies the current root into the new one. A failure removes what the copy added, so
// that the target holds no half copy that a later attempt would take for existing data.
void copyIntoNewRoot(const QString &current, const QString &target, bool targetExisted)
{
    // The names present before the copy are what a failed copy must keep; a target created by this
    // call has none to keep.
    const QStringList before = targetExisted
        ? QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
        : QStringList();
    try {
        StorageService::copyDirectory(current, target);
    } catch (...) {
        if (!targetExisted) {
            // A target created only for this copy is removed entirely.
            QDir(target).removeRecursively();
        } else {
            const QFileInfoList entries = QDir(target).entryInfoList(
                QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
            for (const QFileInfo &entry : entries) {
                // Only top-level names that the copy added are removed; a file inside a folder
                // that existed before and was overwritten by the copy stays overwritten.
                if (before.contains(entry.fileName()))
                    continue;
                // A link to a folder is removed as a link, not followed, so nothing outside the
                // target is deleted.
                if (entry.isDir() && !entry.isSymLink())
                    QDir(entry.filePath()).removeRecursively();
                else
                    QFile::remove(entry.filePath());
            }
        }
        throw;
    }
}

} // namespace

StorageLocations StorageLocations::system()
{
    StorageLocations locations;
    locations.documentsDirectory = [] {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    };
    locations.dataDrive = []() -> QString {
#ifdef Q_OS_WIN
        // The drive is checked on every call, not once at startup.
        if (QFileInfo(QStringLiteral("D:/")).isDir())
            return QStringLiteral("D:/");
#endif
        return {};
    };
    return locations;
}

StorageService::StorageService(DirectoryProvider documentsDirectoryProvider,
                               StorageLocations locations)
    : m_documentsDirectoryProvider(std::move(documentsDirectoryProvider)),
      m_locations(std::move(locations))
{
}

std::optional<QString> StorageService::root() const
{
    std::lock_guard lock(m_mutex);
    // The root is returned as a copy taken under the lock, so a worker never reads it while
    // setRoot changes it.
    return m_root;
}

void StorageService::setRoot(const QString &root)
{
    std::lock_guard lock(m_mutex);
    m_root = root;
}

QString StorageService::requireRoot() const
{
    std::lock_guard lock(m_mutex);
    if (!m_root)
        throw StorageNotInitializedException();
    return *m_root;
}

// The order of precedence is the provider, then the data drive, then the documents folder; on
// Windows with a D: drive and no provider, the default root becomes "D:/orvdata".
QString StorageService::resolveBaseDirectory() const
{
    if (m_documentsDirectoryProvider)
        return m_documentsDirectoryProvider();
    const QString drive = m_locations.dataDrive ? m_locations.dataDrive() : QString();
    if (!drive.isEmpty())
        return drive;
    return m_locations.documentsDirectory ? m_locations.documentsDirectory() : QString();
}

QString StorageService::getDefaultRootDirectory() const
{
    return QDir(resolveBaseDirectory()).filePath(QStringLiteral("orvdata"));
}

StorageService &StorageService::initialize()
{
    const QString defaultRoot = cleanAbsolute(getDefaultRootDirectory());
    // The default root is created even when the pointer names another folder, because the pointer
    // file itself is kept in the default root.
    FileService::ensureDirectory(defaultRoot);
    const bool configurable = !m_documentsDirectoryProvider;
    const QString chosen = configurable ? resolveConfiguredRoot(defaultRoot) : defaultRoot;
    FileService::ensureDirectory(chosen);
    // The root is set before the legacy copy and the folder creation, though those steps use
    // chosen directly.
    setRoot(chosen);
    if (configurable)
        migrateLegacyIfNeeded(chosen);
    for (const AssetDirectory directory : enumValues<AssetDirectory>())
        FileService::ensureDirectory(chosen + QStringLiteral("/assets/") + enumName(directory));
    FileService::ensureDirectory(chosen + QStringLiteral("/programs"));
    return *this;
}

QString StorageService::resolveConfiguredRoot(const QString &defaultRoot) const
{
    QString configured;
    try {
        // A missing pointer file gives an empty text and so leaves the default root in force.
        configured = FileService::readUtf8IfExists(defaultRoot + QLatin1Char('/') + kPointerName)
                         .value_or(QString())
                         .trimmed();
    } catch (const std::exception &) {
        // An unreadable pointer leaves the default root in force.
        return defaultRoot;
    }
    // A pointer to a folder that no longer exists falls back to the default root; that folder is
    // not recreated.
    if (configured.isEmpty() || !QFileInfo(configured).isDir())
        return defaultRoot;
    return cleanAbsolute(configured);
}

void StorageService::migrateLegacyIfNeeded(const QString &root) const
{
    if (!m_locations.documentsDirectory)
        return;
    const QString legacy = QDir(m_locations.documentsDirectory()).filePath(QStringLiteral("orvanta"));
    // The legacy folder is copied only into a root without project.json, programs/ or assets/, so
    // once those exist it is never copied again.
    if (QFileInfo(legacy).isDir() && !hasData(root))
        copyDirectory(legacy, root);
}

bool StorageService::hasData(const QString &directory)
{
    const QDir dir(directory);
    return QFileInfo(dir.filePath(QStringLiteral("project.json"))).isFile()
        || QFileInfo(dir.filePath(QStringLiteral("programs"))).isDir()
        || QFileInfo(dir.filePath(QStringLiteral("assets"))).isDir();
}

void StorageService::copyDirectory(const QString &source, const QString &target)
{
    // The target has to exist before it is canonicalised, because canonicalFilePath of a missing
    // path is empty.
    FileService::ensureDirectory(target);
    QStringList ancestors;
    copyTree(source, target, ancestors, QFileInfo(target).canonicalFilePath());
    // The files were copied without a sync each: one sync makes the whole copy durable
    // before anyone records the target as holding the data.
    FileService::syncTree(target);
}

void StorageService::migrateTo(const QString &directory)
{
    const QString target = cleanAbsolute(directory);
    const QString nestedMessage =
        QStringLiteral("新存储目录与当前存储目录不能互相包含：") + directory;
    // Refuse nesting before anything is created where the texts already show it.
    const auto known = root();
    if (known && (isInside(target, *known) || isInside(*known, target)))
        throw FileOperationException(nestedMessage);
    // This is recorded before ensureDirectory, so a refusal further down removes only a folder
    // that this call created.
    const bool existed = QFileInfo::exists(target);
    FileService::ensureDirectory(target);
    const QString current = requireRoot();
    // Links can make two texts name one folder, or hide nesting: compare real paths too.
    const QString realCurrent = QFileInfo(current).canonicalFilePath();
    const QString realTarget = QFileInfo(target).canonicalFilePath();
    // When both paths name the same folder, nothing is copied and only the pointers are rewritten.
    const bool same = current == target || (!realCurrent.isEmpty() && realCurrent == realTarget);
    if (!same) {
        // Real paths catch nesting that a link hides from the text check.
        if (isInside(realTarget, realCurrent) || isInside(realCurrent, realTarget)) {
            if (!existed)
                QDir().rmdir(target);
            throw FileOperationException(nestedMessage);
        }
        // A target that already holds data is adopted as it is, not overwritten with the current
        // root.
        if (!hasData(target))
            copyIntoNewRoot(current, target, existed);
    }
    // The pointers store the argument as given, which resolveConfiguredRoot cleans on reading.
    // setRoot comes last, so if either write throws, the root in memory stays the old one.
    FileService::writeUtf8Atomically(target + QLatin1Char('/') + kPointerName, directory);
    FileService::writeUtf8Atomically(
        QDir(getDefaultRootDirectory()).filePath(kPointerName), directory);
    setRoot(target);
}

QString StorageService::resolveRelativePath(const QString &reference) const
{
    QString unified = reference.trimmed();
    unified.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Example: " assets\img\a.png " becomes "assets/img/a.png". "a/../.." cleans to ".." and
    // "/etc" starts with a slash, so both are refused, while "." resolves to the root itself.
    const QString normal = QDir::cleanPath(unified);
    // The leading slash and drive tests use the text before cleaning, and the ".." tests use the
    // cleaned text; a reference that is empty after trimming is refused.
    if (unified.isEmpty() || unified.startsWith(QLatin1Char('/')) || startsWithDrive(unified)
        || normal == QLatin1String("..") || normal.startsWith(QLatin1String("../"))) {
        throw InvalidStoragePathException(reference);
    }
    const QString root = requireRoot();
    const QString full = QDir::cleanPath(root + QLatin1Char('/') + normal);
    // Joining and cleaning are checked again, so only the root or a path below it is ever
    // returned.
    if (full.compare(root, kPathCase) == 0 || isInside(full, root))
        return full;
    throw InvalidStoragePathException(reference);
}

QString StorageService::toRelativePath(const QString &absolutePath) const
{
    const QString root = requireRoot();
    const QString full = cleanAbsolute(absolutePath);
    // The root itself is refused here, unlike resolveRelativePath, which accepts ".".
    if (!isInside(full, root))
        throw InvalidStoragePathException(absolutePath);
    // With root "/r", three characters are cut from "/r/assets/a.png", leaving "assets/a.png". A
    // root such as "C:/" already ends in a slash, so only its own length is cut.
    const qsizetype prefix = root.endsWith(QLatin1Char('/')) ? root.size() : root.size() + 1;
    return QDir::toNativeSeparators(full.mid(prefix));
}

QString StorageService::assetRelativePath(AssetDirectory directory, const QString &name)
{
    QString unified = name.trimmed();
    unified.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Only the last segment is kept, so "../../x.png" becomes "x.png", while "dir/" leaves an
    // empty segment and is refused.
    const QString segment = unified.section(QLatin1Char('/'), -1);
    // ".." would name the assets folder itself rather than a file in it.
    if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
        throw InvalidStoragePathException(name);
    return QDir::toNativeSeparators(QStringLiteral("assets/") + enumName(directory)
                                    + QLatin1Char('/') + segment);
}

QString StorageService::projectFile() const
{
    return requireRoot() + QStringLiteral("/project.json");
}

QString StorageService::projectBackupFile() const
{
    return requireRoot() + QStringLiteral("/project.backup.json");
}

QString StorageService::programsDirectory() const
{
    return requireRoot() + QStringLiteral("/programs");
}

bool StorageService::isPlainFileName(const QString &id)
{
    // Excluding ":" keeps a drive prefix such as "C:" out of an id as well as the path separators.
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..")
        && !id.contains(QLatin1Char('/')) && !id.contains(QLatin1Char('\\'))
        && !id.contains(QLatin1Char(':'));
}

QString StorageService::checkedProgramName(const QString &id, const char *suffix) const
{
    if (!isPlainFileName(id))
        throw InvalidStoragePathException(id);
    // Example: the id "show1" gives <root>/programs/show1.json; the root is read again on every
    // call.
    return programsDirectory() + QLatin1Char('/') + id + QLatin1String(suffix);
}

QString StorageService::programFile(const QString &id) const
{
    return checkedProgramName(id, ".json");
}

QString StorageService::programBackupFile(const QString &id) const
{
    return checkedProgramName(id, ".backup.json");
}

} // namespace orv
