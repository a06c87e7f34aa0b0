#pragma once

#include "core/material_library/material_library_type.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace orv {

// The naming rules of the material library: folder and file name checks, relative paths,
// extensions, tags and the names of trashed and default files. Pure functions.
class MaterialLibraryNames
{
public:
    // "material_library/<type>/<folder>/<name>" with "/" separators.
    static QString relativeFor(MaterialLibraryType type, const QString &group, const QString &name);

    // The trimmed name. Throws InvalidStoragePathException with the name as given when it is
    // empty, "." or "..", begins with "." (the folder would never be listed) or holds "/",
    // "\" or ":".
    static QString sanitizeGroup(const QString &name);
    // The trimmed last path component. Throws InvalidStoragePathException with the name as
    // given when that is empty, "." or "..".
    static QString sanitizeFileName(const QString &name);
    // Throws InvalidStoragePathException with `given` when the file name would be hidden
    // from listings or removed at the next start: beginning with "." or ending in
    // ".copying", ".bak" or ".tmp" (the file service's side files).
    static void checkStorableFileName(const QString &name, const QString &given);
    // The type accepts the file's extension (lower-cased, without the dot).
    static bool accepts(MaterialLibraryType type, const QString &fileName);
    // The extension of the last path component, lower-cased with its dot; empty without one.
    static QString lowerExtension(const QString &path);

    // Whether a listing could ever show the folder: one or more "/"-separated segments,
    // none empty, "." or "..", and no "\".
    static bool isListableGroup(const QString &group);

    // Base name and extension (with its dot, as written) of the last path component. A name
    // without a dot, or whose only dot is its first character, has no extension.
    static std::pair<QString, QString> splitExtension(const QString &path);
    // The type of the first matching extension list, case-insensitive; none without a match.
    static std::optional<MaterialLibraryType> detectType(const QString &path);
    // Every extension of every type, once, sorted by code units.
    static QStringList allSupportedExtensions();

    // Trimmed, without empty tags and exact duplicates (first occurrence kept).
    static QStringList normalizeTags(const QStringList &tags);
    // Split at "," and "，", then normalised.
    static QStringList splitTagText(const QString &text);

    // The id with every run of characters outside 0-9, A-Z, a-z, ".", "_" and "-" reduced to
    // one "_".
    static QString safeTrashName(const QString &id);

    // The library path a default material is copied to:
    // assets/default_materials/<type>/<folder>/<rest> -> material_library/<type>/<folder>/<rest>.
    // None for other keys, unknown types and pieces that are empty, "." or "..".
    static std::optional<QString> seedRelativePath(const QString &assetKey);

    static const QString kDefaultGroup;   // "默认"
    static const QString kLibraryFolder;  // "material_library"
    static const QString kSeedPrefix;     // "assets/default_materials/"
};

} // namespace orv
