#pragma once

#include "core/services/media_kind.h"
#include "models/enums/model_enums.h"

#include <QStringList>

#include <vector>

namespace orv {

// A medium copied into the store.
struct AssetImportResult
{
    QString relativePath; // assets/<folder>/<sha-256 hex><extension>, "/" separators
    QString absolutePath;
    MediaKind kind = MediaKind::unknown;

    bool operator==(const AssetImportResult &) const = default;
};

// The local references of a program whose files are missing, sorted.
struct AssetValidationReport
{
    QStringList missing;
};

struct UnusedAssetEntry
{
    QString relativePath; // "/" separators
    qint64 sizeBytes = 0;

    bool operator==(const UnusedAssetEntry &) const = default;
};

// Stored files that nothing references, largest first.
struct AssetUsageReport
{
    std::vector<UnusedAssetEntry> unused;
    qint64 totalBytes = 0;
};

} // namespace orv
