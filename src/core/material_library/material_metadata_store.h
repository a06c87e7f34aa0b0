#pragma once

#include "core/material_library/material_library_records.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace orv {

// What material_library/.metadata.json holds: the tags of each relative path and the trash
// entries, both in insertion order (replacing a value keeps its place). Not thread-safe;
// MaterialLibraryService guards it.
//
// Trash files always lie at .trash/<safe name of the id> of the current library, so the
// stored "absolutePath" is written but never read.
class MaterialMetadataStore
{
public:
    // Empties both maps, then reads the file, keeping what it could read. A file that is not
    // UTF-8, not JSON or whose root is not an object is marked damaged: the next save first
    // copies it aside. A missing file beside its .bak is restored from it. Never throws.
    void load(const QString &file);
    // Writes the file (two-space indent, tags with an empty list left out, trash paths under
    // trashFolder). A damaged file is first copied to .metadata.corrupted.<now>.json.
    // Throws FileOperationException "原子写入失败：<file>" (or "复制文件失败：<file>").
    void save(const QString &file, const QString &trashFolder, const Timestamp &now);
    // save, unless this store last wrote the same text to the file and the file is still
    // there: a rename or move that carries no tags then spends no synced write.
    void saveIfChanged(const QString &file, const QString &trashFolder, const Timestamp &now);
    // The text save writes.
    QByteArray encode(const QString &trashFolder) const;

    QStringList tags(const QString &path) const { return m_tags.value(path); }
    void setTags(const QString &path, const QStringList &tags);
    // Removes the list and gives it.
    QStringList takeTags(const QString &path);

    bool hasTrash(const QString &id) const { return m_trash.contains(id); }
    std::optional<MaterialLibraryTrashItem> trash(const QString &id) const;
    void putTrash(const MaterialLibraryTrashItem &item);
    void removeTrash(const QString &id);
    void clearTrash();
    // In insertion order.
    QList<MaterialLibraryTrashItem> trashItems() const;

    bool isDamaged() const { return m_damaged; }

    // "deletedAt" as stored: local time without zone, or UTC with "Z" when read with a zone;
    // milliseconds, microseconds only when not zero.
    static QString formatDeletedAt(const Timestamp &time, bool inUtc);

private:
    QStringList m_tagOrder;
    QHash<QString, QStringList> m_tags;
    QStringList m_trashOrder;
    QHash<QString, MaterialLibraryTrashItem> m_trash;
    bool m_damaged = false;
    // The file and the text of the last successful save.
    std::optional<std::pair<QString, QByteArray>> m_saved;
};

} // namespace orv
