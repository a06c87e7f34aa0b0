#pragma once

#include "core/material_library/material_library_records.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QFileInfo;

namespace orv {

class AssetManifest;
class MaterialMetadataStore;
class StorageService;

// The one owner of the material library under the storage root:
// material_library/<type>/<folder>/<file>, the flat .trash/ folder and .metadata.json with
// the tags and trash entries. Folders are read afresh on every listing; tags, trash entries
// and the set of default materials are kept in memory once loaded.
//
// Every operation runs under one lock, so it may be called from any thread, one operation
// at a time. Failures are the application's exceptions: StorageNotInitializedException
// without a storage root, InvalidStoragePathException for bad folder or file names,
// FileOperationException with the texts given below.
class MaterialLibraryService
{
public:
    using Clock = std::function<Timestamp()>;
    // Rewrites the references of stored programs (and of the program in memory) from old
    // relative paths to new ones, all in one pass.
    using ReferenceRewriter = std::function<void(const QList<MaterialPathChange> &changes)>;

    // `manifest` lists the default materials (null: the bundled assets); `clock` stamps trash
    // ids and set-aside files (default: the system clock).
    explicit MaterialLibraryService(StorageService &storage,
                                    std::shared_ptr<const AssetManifest> manifest = {},
                                    Clock clock = {});
    ~MaterialLibraryService();

    // Start-up preparation: loads the default set, copies missing defaults, removes leftover
    // .copying and .bak files, and (always) loads the metadata. Failures pass out; what was
    // done stays and the listings still load what they need.
    void initialize();
    // Loads the default set and the metadata when they are not loaded yet.
    void ensureInitialized();
    // Reads the metadata file again, e.g. after the storage root has moved.
    void reloadMetadata();

    // <root>/material_library and <root>/material_library/<type>.
    QString libraryRoot() const;
    QString typeDirectory(MaterialLibraryType type) const;

    // The folders of the type: "默认" first (always present), then the others by code units;
    // names beginning with "." are left out.
    QStringList listGroups(MaterialLibraryType type);
    // The files directly inside the folder (any extension), by name. Hidden files and the
    // file service's .copying and .bak files are left out.
    QList<MaterialLibraryItem> listItems(MaterialLibraryType type, const QString &group);
    // Items of the folder in each type, in the order given, whose name, folder or a tag
    // contains the trimmed query (case-insensitive); an empty query keeps every item.
    QList<MaterialLibraryItem> searchItems(const QString &query, const QString &group,
                                           const QList<MaterialLibraryType> &types);

    void addGroup(MaterialLibraryType type, const QString &name);
    // Refuses "“默认”分组不可重命名", a bad new name, "分组不存在：<old>" and
    // "分组已存在：<new>", in that order. Moves the folder's tags and rewrites references to
    // each of its files.
    void renameGroup(MaterialLibraryType type, const QString &oldName, const QString &newName);
    // Trashes every file of the folder ("“默认”分组不可删除"; stops at a default with
    // "系统默认素材不可删除"), then removes the folder when it is empty.
    void deleteGroup(MaterialLibraryType type, const QString &name);

    // Copies an outside file into the folder under the first free name (extension
    // lower-cased) and returns its item; the type is detected when none is given.
    // "源文件不存在：<path>", "无法识别文件类型：<path>", a bad folder name, a source name the
    // library would hide or clean up, "<label>不支持 .<ext> 格式，支持：<list>", or the copy's
    // failure.
    MaterialLibraryItem uploadMaterial(const QString &group, const QString &sourcePath,
                                       std::optional<MaterialLibraryType> type = std::nullopt);
    // Renames the file in its folder, carrying its tags and rewriting the programs' references;
    // the same item when the name does not change. A bad or hidden/temporary name
    // (InvalidStoragePathException), "素材不存在：<relative path>", "同名文件已存在：<name>".
    MaterialLibraryItem renameMaterial(const MaterialLibraryItem &item, const QString &newName);
    // Moves the file to another folder (and type) under the first free name, carrying its tags
    // and rewriting references; the same item when type and folder do not change. A bad folder
    // name, "<label>不支持 .<ext> 格式", "素材不存在：<relative path>".
    MaterialLibraryItem moveMaterial(const MaterialLibraryItem &item, MaterialLibraryType type,
                                     const QString &group);
    // Where the stored programs use the material (project.json and programs/*.json).
    QList<MaterialLibraryUsage> findUsages(const QString &relativePath);

    void setTags(const MaterialLibraryItem &item, const QStringList &tags);
    // Appends the comma-separated tags ("," or "，") to each item's own; writes nothing
    // when the text holds no tag.
    void addTags(const QList<MaterialLibraryItem> &items, const QString &text);

    // Moves the file to the trash ("系统默认素材不可删除" for a default; nothing happens
    // when the file is gone) and prunes the folders it leaves empty.
    void deleteMaterial(const MaterialLibraryItem &item);
    // Newest first.
    QList<MaterialLibraryTrashItem> listTrash();
    // Copies the file back into its type and folder under the first free name;
    // "回收站文件不存在：<name>" when the trashed file is gone.
    MaterialLibraryItem restoreTrashItem(const MaterialLibraryTrashItem &entry);
    void permanentlyDeleteTrashItem(const MaterialLibraryTrashItem &entry);
    void clearTrash();

    // The name itself when no file of that name is in the folder, else base_1.ext, _2, ...;
    // the extension is lower-cased.
    QString uniqueFileName(MaterialLibraryType type, const QString &group, const QString &name) const;
    bool isDefault(const QString &relativePath);

    static std::optional<MaterialLibraryType> detectType(const QString &path);
    static QStringList allSupportedExtensions();

    // Called once per rename, move or folder rename with every path that changed; without one
    // only the stored program files are rewritten.
    void setReferenceRewriter(ReferenceRewriter rewriter);

private:
    QString metadataFile() const;
    QString trashFolder() const;
    QString trashFileFor(const QString &id) const;
    void ensureInitializedLocked();
    void loadDefaultsLocked();
    void loadMetadataLocked();
    void saveMetadataLocked();
    // After a rename or move: skips the synced write when the tags and trash did not change.
    void saveChangedMetadataLocked();
    // The files of one folder, sorted by name; with `wanted`, only those whose name and
    // tags it accepts (checked before the file's size and time are read).
    QList<MaterialLibraryItem> listItemsLocked(
        MaterialLibraryType type, const QString &group,
        const std::function<bool(const QString &name, const QStringList &tags)> &wanted = {});
    MaterialLibraryItem itemFor(MaterialLibraryType type, const QString &group,
                                const QString &file) const;
    MaterialLibraryItem itemFor(MaterialLibraryType type, const QString &group, const QFileInfo &info) const;
    void deleteMaterialLocked(const MaterialLibraryItem &item);
    void removeEmptyParents(const QString &folder, const QString &typeFolder) const;
    void updateReferences(const QList<MaterialPathChange> &changes);
    void moveTags(const QString &from, const QString &to);

    StorageService &m_storage;
    std::shared_ptr<const AssetManifest> m_manifest;
    Clock m_clock;
    ReferenceRewriter m_rewriter;
    std::recursive_mutex m_mutex;
    QSet<QString> m_defaultPaths;
    bool m_defaultsLoaded = false;
    std::unique_ptr<MaterialMetadataStore> m_metadata;
    bool m_metadataLoaded = false;
};

} // namespace orv
