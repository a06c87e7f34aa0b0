/*
 * Keeps the library's per-path tags and its trash entries, each in a hash paired with an order
 * list, so encode writes JSON in insertion order. load rebuilds both from disk and skips entries
 * it cannot use. save encodes and writes atomically, copying a damaged file aside first, and
 * records the file and text in m_saved; saveIfChanged uses that record to skip identical writes.
 * trashFromJson records whether the deletion time had a zone, so formatDeletedAt writes it back in
 * the same form.
 */
#include "core/material_library/material_metadata_store.h"

#include "core/material_library/material_library_names.h"
#include "core/services/file_service.h"
#include "core/services/json_service.h"
#include "core/services/storage_service.h"
#include "core/utils/corrupted_file_name.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

namespace orv {

namespace {

// A missing key and a non-string value both give an empty string, so callers treat empty as
// absent.
QString jsonText(const Json &object, const char *key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string()
        ? QString::fromStdString(found->get<std::string>())
        : QString();
}

// Non-string elements are dropped before normalization, so [1, "a"] gives the normalized form of
// ["a"].
QStringList jsonTags(const Json &value)
{
    QStringList tags;
    if (value.is_array()) {
        for (const Json &tag : value) {
            if (tag.is_string())
                tags.append(QString::fromStdString(tag.get<std::string>()));
        }
    }
    return MaterialLibraryNames::normalizeTags(tags);
}

Json jsonTagArray(const QStringList &tags)
{
    Json array = Json::array();
    for (const QString &tag : tags)
        array.push_back(tag.toStdString());
    return array;
}

// Whether an ISO-8601 text ends in "Z" or a numeric offset after its time of day.
bool hasZoneDesignator(const QString &text)
{
    // Static, so the pattern is compiled once. After a "T" or a space it takes hh, then optional
    // mm and ss with or without colons, an optional fraction and then Z or ±hh[[:]mm];
    // "T10:15:00.5Z" and "T10:15+0800" match, while "T10:15:00" does not. A lowercase "z" also
    // counts.
    static const QRegularExpression zone(
        QStringLiteral("[T ]\\d{2}(:?\\d{2}){0,2}([.,]\\d+)?\\s*(Z|[+-]\\d{2}(:?\\d{2})?)$"),
        QRegularExpression::CaseInsensitiveOption);
    return zone.match(text.trimmed()).hasMatch();
}

// One stored trash entry, or none when it cannot name a restorable file.
std::optional<MaterialLibraryTrashItem> trashFromJson(const QString &id, const Json &object)
{
    MaterialLibraryTrashItem item;
    item.id = id;
    item.originalRelativePath = jsonText(object, "originalRelativePath");
    const std::optional<MaterialLibraryType> type = materialTypeFromName(jsonText(object, "type"));
    const QString safeName = MaterialLibraryNames::safeTrashName(id);
    // Entries are rejected when the original path or the stored absolutePath is empty, when the
    // type name is unknown, or when the id's safe trash name is not a plain file name.
    // absolutePath is only checked for presence.
    if (item.originalRelativePath.isEmpty() || jsonText(object, "absolutePath").isEmpty() || !type
        || !StorageService::isPlainFileName(safeName)) {
        return std::nullopt;
    }
    item.type = *type;

    // The default group applies when "group" is absent, and also when sanitizeGroup throws and the
    // catch leaves this value in place.
    item.group = MaterialLibraryNames::kDefaultGroup;
    if (object.contains("group")) {
        try {
            item.group = MaterialLibraryNames::sanitizeGroup(jsonText(object, "group"));
        } catch (const std::exception &) {
            // A folder that cannot be one of the library's goes back into "默认".
        }
    }
    // Without a "name" key the last path segment is used, so "image/a/b.png" gives "b.png".
    item.name = object.contains("name")
        ? jsonText(object, "name")
        : item.originalRelativePath.section(QLatin1Char('/'), -1);
    if (!StorageService::isPlainFileName(item.name))
        return std::nullopt;

    const auto size = object.find("size");
    // A size that is missing or not an integer keeps the item's default.
    if (size != object.end() && size->is_number_integer())
        item.size = size->get<qint64>();
    const QString deletedAt = jsonText(object, "deletedAt");
    // An unparsable deletedAt leaves both the time and the zone flag at their defaults.
    if (const std::optional<Timestamp> time = Timestamp::parse(deletedAt.toStdString())) {
        item.deletedAt = *time;
        // Keeping the zone flag lets formatDeletedAt write UTC text back for text that had a zone,
        // and local text otherwise.
        item.deletedAtInUtc = hasZoneDesignator(deletedAt);
    }
    const auto tags = object.find("tags");
    if (tags != object.end())
        item.tags = jsonTags(*tags);
    return item;
}

} // namespace

void MaterialMetadataStore::load(const QString &file)
{
    // The store is cleared before reading, so a missing or unreadable file leaves it empty. A
    // missing file returns with m_damaged false.
    m_tagOrder.clear();
    m_tags.clear();
    m_trashOrder.clear();
    m_trash.clear();
    m_damaged = false;
    // With no saved record, the first saveIfChanged after a load always writes.
    m_saved.reset();
    Json root;
    try {
        const std::optional<QString> text = FileService::readUtf8IfExists(file);
        if (!text)
            return;
        root = JsonService::decodeMap(*text);
    } catch (const std::exception &) {
        // Only a failure to read or decode the root marks the file damaged, which makes the next
        // save copy it aside.
        m_damaged = true;
        return;
    }
    try {
        const auto tags = root.find("tags");
        if (tags != root.end() && tags->is_object()) {
            // A tag value that is not an array is skipped; the other paths go through setTags and
            // so keep their order.
            for (const auto &[path, list] : tags->items()) {
                if (list.is_array())
                    setTags(QString::fromStdString(path), jsonTags(list));
            }
        }
        const auto trash = root.find("trash");
        if (trash != root.end() && trash->is_object()) {
            for (const auto &[id, entry] : trash->items()) {
                if (!entry.is_object())
                    continue;
                // Invalid trash entries are dropped one by one, so the valid entries around them
                // still load.
                if (auto item = trashFromJson(QString::fromStdString(id), entry))
                    putTrash(*item);
            }
        }
    } catch (const std::exception &) {
        // What was read before the failure stays.
    }
}

QByteArray MaterialMetadataStore::encode(const QString &trashFolder) const
{
    Json tags = Json::object();
    // A path whose list is empty stays in m_tagOrder but is left out of the output.
    for (const QString &path : m_tagOrder) {
        const QStringList &list = m_tags[path];
        if (!list.isEmpty())
            tags[path.toStdString()] = jsonTagArray(list);
    }
    Json trash = Json::object();
    for (const QString &id : m_trashOrder) {
        const MaterialLibraryTrashItem &item = m_trash[id];
        Json entry = Json::object();
        entry["originalRelativePath"] = item.originalRelativePath.toStdString();
        // absolutePath is rebuilt from the current trash folder each time, so it follows the
        // library if the library moves.
        entry["absolutePath"] =
            (trashFolder + QLatin1Char('/') + MaterialLibraryNames::safeTrashName(id)).toStdString();
        entry["type"] = materialTypeFolder(item.type).toStdString();
        entry["group"] = item.group.toStdString();
        entry["name"] = item.name.toStdString();
        entry["size"] = item.size;
        entry["deletedAt"] = formatDeletedAt(item.deletedAt, item.deletedAtInUtc).toStdString();
        entry["tags"] = jsonTagArray(item.tags);
        trash[id.toStdString()] = std::move(entry);
    }
    Json root = Json::object();
    // The version is always written as 1.
    root["version"] = 1;
    root["tags"] = std::move(tags);
    root["trash"] = std::move(trash);
    return QByteArray::fromStdString(JsonService::encodeMap(root));
}

void MaterialMetadataStore::save(const QString &file, const QString &trashFolder, const Timestamp &now)
{
    // Encoding comes first, so the text is ready before the disk is touched.
    const QByteArray text = encode(trashFolder);
    // The damaged file is copied aside before the write, because the atomic write replaces its
    // bytes. If the copy throws, nothing is written and m_damaged stays true.
    if (m_damaged && QFileInfo::exists(file))
        FileService::copyFileAtomically(corruptedFileName(file, now), file);
    FileService::writeUtf8Atomically(file, text);
    // These lines run only after the write returns, so a throwing write leaves the old record in
    // place.
    m_damaged = false;
    m_saved = {file, text};
}

void MaterialMetadataStore::saveIfChanged(const QString &file, const QString &trashFolder, const Timestamp &now)
{
    // The write is skipped only when the file is not damaged, it is the same file, the text
    // re-encodes identically and the file still exists. Deleting the file from outside therefore
    // forces a rewrite.
    if (!m_damaged && m_saved && m_saved->first == file && m_saved->second == encode(trashFolder)
        && QFileInfo::exists(file)) {
        return;
    }
    save(file, trashFolder, now);
}

void MaterialMetadataStore::setTags(const QString &path, const QStringList &tags)
{
    // Only a new path is appended, so replacing a list keeps the path's original position.
    if (!m_tags.contains(path))
        m_tagOrder.append(path);
    m_tags.insert(path, tags);
}

QStringList MaterialMetadataStore::takeTags(const QString &path)
{
    // An unknown path returns an empty list without touching the order list.
    if (!m_tags.contains(path))
        return {};
    m_tagOrder.removeOne(path);
    return m_tags.take(path);
}

std::optional<MaterialLibraryTrashItem> MaterialMetadataStore::trash(const QString &id) const
{
    const auto found = m_trash.constFind(id);
    if (found == m_trash.constEnd())
        return std::nullopt;
    return *found;
}

void MaterialMetadataStore::putTrash(const MaterialLibraryTrashItem &item)
{
    // As with tags, a replaced trash entry keeps its place in the order.
    if (!m_trash.contains(item.id))
        m_trashOrder.append(item.id);
    m_trash.insert(item.id, item);
}

void MaterialMetadataStore::removeTrash(const QString &id)
{
    // The order list changes only when the map held the id, so the two stay in step.
    if (m_trash.remove(id))
        m_trashOrder.removeOne(id);
}

void MaterialMetadataStore::clearTrash()
{
    m_trashOrder.clear();
    m_trash.clear();
}

QList<MaterialLibraryTrashItem> MaterialMetadataStore::trashItems() const
{
    QList<MaterialLibraryTrashItem> items;
    items.reserve(m_trashOrder.size());
    for (const QString &id : m_trashOrder)
        items.append(m_trash[id]);
    return items;
}

QString MaterialMetadataStore::formatDeletedAt(const Timestamp &time, bool inUtc)
{
    if (inUtc)
        return QString::fromStdString(time.toIsoString());
    // The local form splits microseconds into whole milliseconds and a 0–999 remainder, rounding
    // toward negative infinity. For us = -1500 the division gives -1, the remainder -500 drops it
    // to -2, and micros = 500.
    const std::int64_t us = time.microsecondsSinceEpoch();
    std::int64_t ms = us / 1000;
    if (us % 1000 < 0)
        --ms;
    const int micros = static_cast<int>(us - ms * 1000);
    QString text = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime)
                       .toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    // The microseconds are appended as three more digits after the milliseconds, so ".123" plus
    // 456 gives ".123456". Local text carries no zone suffix.
    if (micros != 0)
        text += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
    return text;
}

} // namespace orv
