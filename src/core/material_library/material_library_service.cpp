/*
 * Manages the material library on disk: files under material_library/<type>/<folder>, a flat trash
 * folder, and a metadata store of tags and trash entries. Each public method takes the recursive
 * mutex and then calls ensureInitializedLocked, which loads the default-path set and the metadata
 * once. The Locked helpers assume the lock is already held. A path change follows one order: move
 * the file on disk, move its tags, pass old and new relative paths to updateReferences, then save
 * the metadata. Deletion moves a file into the trash under an id taken from the clock and records
 * an entry; restore moves it back under a free name.
 */
#include "core/material_library/material_library_service.h"

#include "core/errors/app_exceptions.h"
#include "core/material_library/asset_manifest.h"
#include "core/material_library/material_library_names.h"
#include "core/material_library/material_library_seeder.h"
#include "core/material_library/material_metadata_store.h"
#include "core/material_library/material_references.h"
#include "core/services/file_service.h"
#include "core/services/storage_service.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace orv {

namespace {

using Names = MaterialLibraryNames;

bool existsOrLink(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool isTemporaryName(const QString &name)
{
    return name.endsWith(QLatin1String(".copying")) || name.endsWith(QLatin1String(".bak"));
}

void removeFile(const QString &file)
{
    if (!QFile::remove(file))
        throw FileOperationException(QStringLiteral("删除文件失败：") + file);
}

} // namespace

// The metadata store starts empty; nothing is read from disk until initialize or a method that
// reaches ensureInitializedLocked.
MaterialLibraryService::MaterialLibraryService(StorageService &storage,
                                               std::shared_ptr<const AssetManifest> manifest,
                                               Clock clock)
    : m_storage(storage),
      m_manifest(manifest ? std::move(manifest) : AssetManifest::bundled()),
      m_clock(clock ? std::move(clock) : Clock(&Timestamp::nowUtc)),
      m_metadata(std::make_unique<MaterialMetadataStore>())
{
}

MaterialLibraryService::~MaterialLibraryService() = default;

// Metadata is loaded here even when it is already loaded, so a second call reads the file again;
// if seeding or cleanup throws, it is not read and the next locked operation loads it.
void MaterialLibraryService::initialize()
{
    std::lock_guard lock(m_mutex);
    loadDefaultsLocked();
    MaterialLibrarySeeder::seedDefaultMaterials(*m_manifest, m_storage, libraryRoot());
    MaterialLibrarySeeder::cleanupTemporaryFiles(libraryRoot());
    loadMetadataLocked();
}

void MaterialLibraryService::ensureInitialized()
{
    std::lock_guard lock(m_mutex);
    ensureInitializedLocked();
}

void MaterialLibraryService::reloadMetadata()
{
    std::lock_guard lock(m_mutex);
    loadMetadataLocked();
}

// The default set loads at most once, since loadDefaultsLocked checks its own flag; metadata loads
// once unless initialize or reloadMetadata reads it again.
void MaterialLibraryService::ensureInitializedLocked()
{
    loadDefaultsLocked();
    if (!m_metadataLoaded)
        loadMetadataLocked();
}

void MaterialLibraryService::loadDefaultsLocked()
{
    if (m_defaultsLoaded)
        return;
    m_defaultPaths = MaterialLibrarySeeder::defaultPaths(*m_manifest);
    m_defaultsLoaded = true;
}

void MaterialLibraryService::loadMetadataLocked()
{
    // If load throws, the flag stays unset, so the next operation tries again.
    m_metadata->load(metadataFile());
    m_metadataLoaded = true;
}

void MaterialLibraryService::saveMetadataLocked()
{
    // The library folder is created first so that the metadata file's folder exists on a fresh
    // root.
    FileService::ensureDirectory(libraryRoot());
    // The clock only names the copy of a damaged file.
    m_metadata->save(metadataFile(), trashFolder(), m_metadata->isDamaged() ? m_clock() : Timestamp());
}

void MaterialLibraryService::saveChangedMetadataLocked()
{
    FileService::ensureDirectory(libraryRoot());
    m_metadata->saveIfChanged(metadataFile(), trashFolder(), m_metadata->isDamaged() ? m_clock() : Timestamp());
}

QString MaterialLibraryService::libraryRoot() const
{
    // Recomputed from the storage root on every call, so every derived path follows a moved root
    // at once; only the metadata needs reloadMetadata.
    const std::optional<QString> root = m_storage.root();
    if (!root)
        throw StorageNotInitializedException();
    return *root + QLatin1Char('/') + Names::kLibraryFolder;
}

QString MaterialLibraryService::typeDirectory(MaterialLibraryType type) const
{
    return libraryRoot() + QLatin1Char('/') + materialTypeFolder(type);
}

QString MaterialLibraryService::metadataFile() const
{
    return libraryRoot() + QStringLiteral("/.metadata.json");
}

QString MaterialLibraryService::trashFolder() const
{
    return libraryRoot() + QStringLiteral("/.trash");
}

QString MaterialLibraryService::trashFileFor(const QString &id) const
{
    // The id goes through safeTrashName, and anything isPlainFileName rejects throws instead of
    // becoming part of a path.
    const QString name = Names::safeTrashName(id);
    if (!StorageService::isPlainFileName(name))
        throw InvalidStoragePathException(id);
    return trashFolder() + QLatin1Char('/') + name;
}

QStringList MaterialLibraryService::listGroups(MaterialLibraryType type)
{
    std::lock_guard lock(m_mutex);
    ensureInitializedLocked();
    // Only folders directly under the type folder count; the default group is removed and then put
    // first so it appears once whether or not its folder exists. Example: folders b, a and .x give
    // the default group, then a, then b.
    QStringList groups;
    const QDir folder(typeDirectory(type));
    if (folder.exists()) {
        for (const QString &name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (!name.startsWith(QLatin1Char('.')))
                groups.append(name);
        }
    }
    groups.removeAll(Names::kDefaultGroup);
    std::sort(groups.begin(), groups.end());
    groups.prepend(Names::kDefaultGroup);
    return groups;
}

QList<MaterialLibraryItem> MaterialLibraryService::listItems(MaterialLibraryType type, const QString &group)
{
    std::lock_guard lock(m_mutex);
    return listItemsLocked(type, group);
}

QList<MaterialLibraryItem> MaterialLibraryService::listItemsLocked(
    MaterialLibraryType type, const QString &group,
    const std::function<bool(const QString &name, const QStringList &tags)> &wanted)
{
    ensureInitializedLocked();
    QList<MaterialLibraryItem> items;
    // Only the files directly inside the folder are listed, so only that folder is read.
    if (!Names::isListableGroup(group))
        return items;
    QDirIterator it(typeDirectory(type) + QLatin1Char('/') + group, QDir::Files);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = info.fileName();
        if (name.startsWith(QLatin1Char('.')) || isTemporaryName(name))
            continue;
        if (wanted && !wanted(name, m_metadata->tags(Names::relativeFor(type, group, name))))
            continue;
        items.append(itemFor(type, group, info));
    }
    // QString's operator< compares UTF-16 code units, not locale order.
    std::sort(items.begin(), items.end(), [](const MaterialLibraryItem &a, const MaterialLibraryItem &b) {
        return a.name < b.name;
    });
    return items;
}

MaterialLibraryItem MaterialLibraryService::itemFor(MaterialLibraryType type, const QString &group,
                                                    const QString &file) const
{
    // Builds a fresh QFileInfo from the path; used after a copy or move, when no directory entry
    // is at hand.
    return itemFor(type, group, QFileInfo(file));
}

MaterialLibraryItem MaterialLibraryService::itemFor(MaterialLibraryType type, const QString &group,
                                                    const QFileInfo &info) const
{
    MaterialLibraryItem item;
    item.name = info.fileName();
    item.relativePath = Names::relativeFor(type, group, item.name);
    item.absolutePath = info.filePath();
    item.type = type;
    item.group = group;
    // Depends only on the path: any file at a seeded path counts as default, and a default that
    // has been renamed or moved elsewhere does not.
    item.isDefault = m_defaultPaths.contains(item.relativePath);
    item.size = info.size();
    item.modified = info.lastModified();
    item.tags = m_metadata->tags(item.relativePath);
    return item;
}

QList<MaterialLibraryItem> MaterialLibraryService::searchItems(const QString &query, const QString &group,
                                                              const QList<MaterialLibraryType> &types)
{
    std::lock_guard lock(m_mutex);
    // Example: the query " Logo " becomes "logo"; a group named "Logos" contains it, so every file
    // in the folder is listed without filtering.
    const QString needle = query.trimmed().toLower();
    // The folder's own name matches every file in it; otherwise only the matching names and
    // tags are read further (their size and time).
    const bool everything = needle.isEmpty() || group.toLower().contains(needle);
    // Plain substring test on lower-cased text; a single matching tag is enough.
    const auto matches = [&needle](const QString &name, const QStringList &tags) {
        return name.toLower().contains(needle)
            || std::any_of(tags.begin(), tags.end(), [&](const QString &tag) { return tag.toLower().contains(needle); });
    };
    QList<MaterialLibraryItem> found;
    // Each type adds its folder's sorted list in turn; a type repeated in types is listed twice.
    for (MaterialLibraryType type : types) {
        if (everything)
            found.append(listItemsLocked(type, group));
        else
            found.append(listItemsLocked(type, group, matches));
    }
    return found;
}

void MaterialLibraryService::addGroup(MaterialLibraryType type, const QString &name)
{
    // Sanitizing happens before locking, so a bad name throws without touching the library.
    const QString group = Names::sanitizeGroup(name);
    std::lock_guard lock(m_mutex);
    FileService::ensureDirectory(typeDirectory(type) + QLatin1Char('/') + group);
}

void MaterialLibraryService::renameGroup(MaterialLibraryType type, const QString &oldName,
                                         const QString &newName)
{
    // Compared against the raw old name, before any sanitizing.
    if (oldName == Names::kDefaultGroup)
        throw FileOperationException(QStringLiteral("“默认”分组不可重命名"));
    const QString group = Names::sanitizeGroup(newName);
    std::lock_guard lock(m_mutex);
    const QString typeFolder = typeDirectory(type);
    const QString oldFolder = typeFolder + QLatin1Char('/') + oldName;
    const QString newFolder = typeFolder + QLatin1Char('/') + group;
    // The old name is never sanitized, so it must pass isListableGroup before it is used as a
    // folder path.
    if (!Names::isListableGroup(oldName) || !QFileInfo(oldFolder).isDir())
        throw FileOperationException(QStringLiteral("分组不存在：") + oldName);
    // A dangling link that has the new name also blocks the rename.
    if (existsOrLink(newFolder))
        throw FileOperationException(QStringLiteral("分组已存在：") + group);

    // Read before the folder moves, so the old relative paths and their tags are still at hand for
    // the changes below.
    const QList<MaterialLibraryItem> items = listItemsLocked(type, oldName);
    // If the rename fails, nothing has changed yet: tags and references are untouched.
    if (!QDir().rename(oldFolder, newFolder))
        throw FileOperationException(QStringLiteral("重命名文件夹失败：") + oldFolder);
    QList<MaterialPathChange> changes;
    // Example: renaming group a to b turns material_library/<type>/a/x.png into
    // material_library/<type>/b/x.png; only files directly in the folder get changes, not the
    // contents of its subfolders.
    for (const MaterialLibraryItem &item : items) {
        const QString moved = Names::relativeFor(type, group, item.name);
        moveTags(item.relativePath, moved);
        changes.append({item.relativePath, moved});
    }
    // One pass over the programs for the whole folder.
    updateReferences(changes);
    saveChangedMetadataLocked();
}

void MaterialLibraryService::deleteGroup(MaterialLibraryType type, const QString &name)
{
    if (name == Names::kDefaultGroup)
        throw FileOperationException(QStringLiteral("“默认”分组不可删除"));
    std::lock_guard lock(m_mutex);
    // Each file goes to the trash with its own metadata save; a default throws part-way, and the
    // files already trashed stay in the trash.
    for (const MaterialLibraryItem &item : listItemsLocked(type, name))
        deleteMaterialLocked(item);
    // Checked after the loop because listItemsLocked already returned nothing for such a name; the
    // check keeps that name out of the folder path below.
    if (!Names::isListableGroup(name))
        return;
    // Trashing the last file may have removed the folder already; one that still holds
    // anything (a sub-folder, a hidden file) stays.
    const QString folder = typeDirectory(type) + QLatin1Char('/') + name;
    const QDir dir(folder);
    // A failed rmdir is ignored here, unlike a failed file removal.
    if (dir.exists() && dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        QDir().rmdir(folder);
}

MaterialLibraryItem MaterialLibraryService::uploadMaterial(const QString &group, const QString &sourcePath,
                                                          std::optional<MaterialLibraryType> type)
{
    std::lock_guard lock(m_mutex);
    ensureInitializedLocked();
    // Checked before the type, so a missing path reports the missing source first.
    if (!QFileInfo(sourcePath).isFile())
        throw FileOperationException(QStringLiteral("源文件不存在：") + sourcePath);
    // An explicit type skips detection but must still pass accepts below.
    const std::optional<MaterialLibraryType> target = type ? type : Names::detectType(sourcePath);
    if (!target)
        throw FileOperationException(QStringLiteral("无法识别文件类型：") + sourcePath);
    const QString folder = Names::sanitizeGroup(group);
    if (!Names::accepts(*target, sourcePath)) {
        throw FileOperationException(materialTypeLabel(*target) + QStringLiteral("不支持 ")
                                     + Names::lowerExtension(sourcePath) + QStringLiteral(" 格式，支持：")
                                     + materialTypeExtensions(*target).join(QStringLiteral(" / ")));
    }
    const QString sourceName = QFileInfo(sourcePath).fileName();
    // A hidden or temporary-looking name would vanish from the listings or be cleaned up.
    Names::checkStorableFileName(sourceName, sourceName);
    // The free name is picked while the lock is held, so two uploads through this service cannot
    // choose the same name.
    const QString name = uniqueFileName(*target, folder, sourceName);
    const QString destination = m_storage.resolveRelativePath(Names::relativeFor(*target, folder, name));
    FileService::copyFileAtomically(destination, sourcePath);
    // Built from the destination on disk, so the size and time are those of the copy.
    return itemFor(*target, folder, destination);
}

MaterialLibraryItem MaterialLibraryService::renameMaterial(const MaterialLibraryItem &item, const QString &newName)
{
    // Sanitizing and the name check run before locking; an unchanged name returns the given item
    // without touching the disk, even if the file is gone.
    const QString name = Names::sanitizeFileName(newName);
    if (name == item.name)
        return item;
    Names::checkStorableFileName(name, newName);
    std::lock_guard lock(m_mutex);
    ensureInitializedLocked();
    if (!QFileInfo(item.absolutePath).isFile())
        throw FileOperationException(QStringLiteral("素材不存在：") + item.relativePath);
    // The target stays in the file's current folder, which is taken from its absolute path rather
    // than from type and group.
    const QString target = QFileInfo(item.absolutePath).absolutePath() + QLatin1Char('/') + name;
    if (existsOrLink(target))
        throw FileOperationException(QStringLiteral("同名文件已存在：") + name);
    const QString relativePath = Names::relativeFor(item.type, item.group, name);
    try {
        FileService::moveFile(target, item.absolutePath);
    } catch (const FileOperationException &) {
        // Another file took the name between the check and the rename.
        if (existsOrLink(target) && QFileInfo(item.absolutePath).isFile())
            throw FileOperationException(QStringLiteral("同名文件已存在：") + name);
        throw;
    }
    // Tags and references change only after the file has moved, so a failed move leaves both as
    // they were.
    moveTags(item.relativePath, relativePath);
    updateReferences({{item.relativePath, relativePath}});
    saveChangedMetadataLocked();
    return itemFor(item.type, item.group, target);
}

MaterialLibraryItem MaterialLibraryService::moveMaterial(const MaterialLibraryItem &item, MaterialLibraryType type,
                                                        const QString &group)
{
    const QString folder = Names::sanitizeGroup(group);
    // The extension check runs before the no-op test, so a file the target type rejects throws
    // even when nothing would move.
    if (!Names::accepts(type, item.name)) {
        throw FileOperationException(materialTypeLabel(type) + QStringLiteral("不支持 ")
                                     + Names::lowerExtension(item.name) + QStringLiteral(" 格式"));
    }
    if (type == item.type && folder == item.group)
        return item;
    std::lock_guard lock(m_mutex);
    ensureInitializedLocked();
    // Unlike rename, a clash gets a numbered name instead of an error. Example: with x.png already
    // in the target folder, the file arrives as x_1.png.
    const QString name = uniqueFileName(type, folder, item.name);
    const QString relativePath = Names::relativeFor(type, folder, name);
    const QString target = m_storage.resolveRelativePath(relativePath);
    if (!QFileInfo(item.absolutePath).isFile())
        throw FileOperationException(QStringLiteral("素材不存在：") + item.relativePath);
    FileService::moveFile(target, item.absolutePath);
    moveTags(item.relativePath, relativePath);
    updateReferences({{item.relativePath, relativePath}});
    saveChangedMetadataLocked();
    // Pruning runs last and stops below the item's old type folder, so that folder and the library
    // root are kept.
    removeEmptyParents(QFileInfo(item.absolutePath).absolutePath(), typeDirectory(item.type));
    return itemFor(type, folder, target);
}

QList<MaterialLibraryUsage> MaterialLibraryService::findUsages(const QString &relativePath)
{
    std::lock_guard lock(m_mutex);
    ensureInitializedLocked();
    return MaterialReferences::findUsages(m_storage, relativePath);
}

void MaterialLibraryService::setTags(const MaterialLibraryItem &item, const QStringList &tags)
{
    std::lock_guard lock(m_mutex);
    ensureInitializedLocked();
    // The tags are replaced, not merged.
    m_metadata->setTags(item.relativePath, Names::normalizeTags(tags));
    // Saved whether or not anything changed.
    saveMetadataLocked();
}

void MaterialLibraryService::addTags(const QList<MaterialLibraryItem> &items, const QString &text)
{
    const QStringList added = Names::splitTagText(text);
    if (added.isEmpty())
        return;
    std::lock_guard lock(m_mutex);
    ensureInitializedLocked();
    for (const MaterialLibraryItem &item : items)
        m_metadata->setTags(item.relativePath, Names::normalizeTags(item.tags + added));
    saveMetadataLocked();
}

void MaterialLibraryService::deleteMaterial(const MaterialLibraryItem &item)
{
    std::lock_guard lock(m_mutex);
    deleteMaterialLocked(item);
}

void MaterialLibraryService::deleteMaterialLocked(const MaterialLibraryItem &item)
{
    ensureInitializedLocked();
    // Both the caller's flag and the current default set are checked.
    if (item.isDefault || m_defaultPaths.contains(item.relativePath))
        throw FileOperationException(QStringLiteral("系统默认素材不可删除"));
    // A missing file is a silent no-op; its tags are left as they are.
    if (!existsOrLink(item.absolutePath))
        return;
    FileService::ensureDirectory(trashFolder());

    // A second deletion within the same microsecond must not overwrite the first's file.
    std::int64_t us = m_clock().microsecondsSinceEpoch();
    QString id = QString::number(us) + QLatin1Char('-') + item.name;
    // Example: at us = 1000, if 1000-a.png is taken in the metadata or on disk, 1001-a.png is
    // tried next; the bumped value also becomes deletedAt, so the id and the time agree.
    while (m_metadata->hasTrash(id) || existsOrLink(trashFileFor(id)))
        id = QString::number(++us) + QLatin1Char('-') + item.name;
    const QString trashFile = trashFileFor(id);

    // The entry is recorded only after the move succeeds, and its size is read from the trashed
    // file.
    FileService::moveFile(trashFile, item.absolutePath);

    MaterialLibraryTrashItem entry;
    entry.id = id;
    entry.originalRelativePath = item.relativePath;
    entry.absolutePath = trashFile;
    entry.type = item.type;
    entry.group = item.group;
    entry.name = item.name;
    entry.size = QFileInfo(trashFile).size();
    entry.deletedAt = Timestamp::fromMicroseconds(us);
    entry.tags = item.tags;
    m_metadata->putTrash(entry);
    // The tags leave the live map and travel in the entry, so restore can put them back.
    m_metadata->takeTags(item.relativePath);
    saveMetadataLocked();
    // This can remove the now-empty group folder, which is why deleteGroup checks that the folder
    // still exists.
    removeEmptyParents(QFileInfo(item.absolutePath).absolutePath(), typeDirectory(item.type));
}

void MaterialLibraryService::removeEmptyParents(const QString &folder, const QString &typeFolder) const
{
    // Both paths are cleaned so the prefix test compares like with like. Example: pruning <type
    // folder>/a/b climbs to <type folder>/a and stops at the type folder itself.
    const QString top = QDir::cleanPath(typeFolder);
    QString current = QDir::cleanPath(folder);
    while (current != top && current.startsWith(top + QLatin1Char('/'))) {
        const QDir dir(current);
        // Stops at the first folder that is gone, holds anything, or cannot be removed; folders
        // outside the type folder are never touched.
        if (!dir.exists()
            || !dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            || !QDir().rmdir(current)) {
            return;
        }
        current = QFileInfo(current).path();
    }
}

QList<MaterialLibraryTrashItem> MaterialLibraryService::listTrash()
{
    std::lock_guard lock(m_mutex);
    ensureInitializedLocked();
    QList<MaterialLibraryTrashItem> items = m_metadata->trashItems();
    // Each absolute path is rebuilt under the current root from the id, so the entries follow a
    // moved storage root.
    for (MaterialLibraryTrashItem &item : items)
        item.absolutePath = trashFileFor(item.id);
    // stable_sort keeps the store's order among entries with equal times.
    std::stable_sort(items.begin(), items.end(),
                     [](const MaterialLibraryTrashItem &a, const MaterialLibraryTrashItem &b) {
                         return a.deletedAt > b.deletedAt;
                     });
    return items;
}

MaterialLibraryItem MaterialLibraryService::restoreTrashItem(const MaterialLibraryTrashItem &entry)
{
    std::lock_guard lock(m_mutex);
    ensureInitializedLocked();
    // The recorded entry is the truth; the trashed file is always the one its id names.
    const MaterialLibraryTrashItem stored = m_metadata->trash(entry.id).value_or(entry);
    const QString trashFile = trashFileFor(stored.id);
    if (!existsOrLink(trashFile))
        throw FileOperationException(QStringLiteral("回收站文件不存在：") + stored.name);
    // The stored group and name are checked again before use: the group is sanitized, and a name
    // that is not a plain file name throws.
    const QString group = Names::sanitizeGroup(stored.group);
    if (!StorageService::isPlainFileName(stored.name))
        throw InvalidStoragePathException(stored.name);

    // Restoring next to a file of the same name picks a numbered name rather than failing.
    const QString name = uniqueFileName(stored.type, group, stored.name);
    const QString relativePath = Names::relativeFor(stored.type, group, name);
    const QString target = m_storage.resolveRelativePath(relativePath);
    FileService::moveFile(target, trashFile);
    // The tags go to the restored path, which differs from the original when the name was
    // numbered.
    m_metadata->setTags(relativePath, stored.tags);
    m_metadata->removeTrash(stored.id);
    saveMetadataLocked();
    return itemFor(stored.type, group, target);
}

void MaterialLibraryService::permanentlyDeleteTrashItem(const MaterialLibraryTrashItem &entry)
{
    std::lock_guard lock(m_mutex);
    ensureInitializedLocked();
    const QString trashFile = trashFileFor(entry.id);
    // The file is removed only when present, but the entry is dropped either way, so an entry
    // whose file is lost can still be cleared.
    if (existsOrLink(trashFile))
        removeFile(trashFile);
    m_metadata->removeTrash(entry.id);
    saveMetadataLocked();
}

void MaterialLibraryService::clearTrash()
{
    std::lock_guard lock(m_mutex);
    ensureInitializedLocked();
    const QString folder = trashFolder();
    // The whole trash folder goes, including files no entry names; the entries are cleared only
    // after the removal succeeds.
    if (QFileInfo(folder).isDir() && !QDir(folder).removeRecursively())
        throw FileOperationException(QStringLiteral("删除文件失败：") + folder);
    m_metadata->clearTrash();
    saveMetadataLocked();
}

QString MaterialLibraryService::uniqueFileName(MaterialLibraryType type, const QString &group,
                                               const QString &name) const
{
    // Only the extension is lower-cased; the base keeps its case. Example: Photo.JPG, with
    // Photo.jpg already taken, becomes Photo_1.jpg.
    const auto [base, extension] = Names::splitExtension(name);
    const QString suffix = extension.toLower();
    const QString folder = typeDirectory(type) + QLatin1Char('/') + group + QLatin1Char('/');
    QString candidate = base + suffix;
    for (qint64 n = 1; existsOrLink(folder + candidate); ++n)
        candidate = base + QLatin1Char('_') + QString::number(n) + suffix;
    return candidate;
}

bool MaterialLibraryService::isDefault(const QString &relativePath)
{
    std::lock_guard lock(m_mutex);
    // Needs only the default set, so the metadata is not read.
    loadDefaultsLocked();
    return m_defaultPaths.contains(relativePath);
}

std::optional<MaterialLibraryType> MaterialLibraryService::detectType(const QString &path)
{
    return Names::detectType(path);
}

QStringList MaterialLibraryService::allSupportedExtensions()
{
    return Names::allSupportedExtensions();
}

void MaterialLibraryService::setReferenceRewriter(ReferenceRewriter rewriter)
{
    std::lock_guard lock(m_mutex);
    // Replaced under the lock; the rewriter is later called while the lock is still held.
    m_rewriter = std::move(rewriter);
}

void MaterialLibraryService::updateReferences(const QList<MaterialPathChange> &changes)
{
    // An empty list calls neither the rewriter nor the program-file rewrite.
    if (changes.isEmpty())
        return;
    if (m_rewriter)
        m_rewriter(changes);
    else
        MaterialReferences::rewriteProgramFiles(m_storage, MaterialReferences::replacementsFor(changes));
}

void MaterialLibraryService::moveTags(const QString &from, const QString &to)
{
    // takeTags removes the tags from the old path; a path with no tags sets nothing under the new
    // one.
    const QStringList tags = m_metadata->takeTags(from);
    if (!tags.isEmpty())
        m_metadata->setTags(to, tags);
}

} // namespace orv
