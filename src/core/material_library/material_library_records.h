#pragma once

#include "core/material_library/material_library_type.h"
#include "models/timestamp.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace orv {

// One listed file of the library.
struct MaterialLibraryItem
{
    // "material_library/<type>/<folder>/<name>" with "/" separators: what programs store.
    QString relativePath;
    QString absolutePath;
    MaterialLibraryType type = MaterialLibraryType::background;
    QString group;
    QString name;
    bool isDefault = false;
    qint64 size = 0;
    QDateTime modified; // local time
    QStringList tags;
};

// One file in the trash.
struct MaterialLibraryTrashItem
{
    // "<microseconds since the epoch>-<file name>".
    QString id;
    QString originalRelativePath;
    // material_library/.trash/<safe form of the id> of the current library.
    QString absolutePath;
    MaterialLibraryType type = MaterialLibraryType::background;
    QString group;
    QString name;
    qint64 size = 0;
    Timestamp deletedAt;
    // The time was read with a zone designator; it is written back in UTC.
    bool deletedAtInUtc = false;
    QStringList tags;
};

// One place a stored program uses a material.
struct MaterialLibraryUsage
{
    QString programName; // or "未命名节目"
    QString pageName;    // or "未命名页面"; "节目设置" for the program's settings
    QString location;    // the component's name (or "未命名组件"), "页面背景" or "节目设置"
    QString key;         // the JSON key holding the path
    bool operator==(const MaterialLibraryUsage &) const = default;
};

// A material's relative path before and after a rename or move.
struct MaterialPathChange
{
    QString from;
    QString to;
};

// One default material that comes with the application: its asset key,
// "assets/default_materials/<type>/<folder>/<file>".
struct MaterialSeed
{
    QString assetPath;
};

} // namespace orv
