#pragma once

#include "core/services/show_package_service.h"

#include <vector>

namespace orv {

struct ZipEntry;

// One import of a show package into the storage root (see ShowPackageService::importNow).
class ShowPackageImport
{
public:
    // Past both limits an entry is taken for a decompression bomb.
    static constexpr qint64 kBombRatio = 1000;
    static constexpr qint64 kBombMinimumBytes = 64LL << 20;

    ShowPackageImport(StorageService &storage, const ShowPackageService::FreeSpaceProbe &freeSpace,
                      const ShowPackageService::Progress &progress);

    ShowPackageImportResult run(const QString &package);

private:
    struct PlannedEntry
    {
        const ZipEntry *entry;
        QString path; // normalised, relative to the staging folder
    };

    std::vector<PlannedEntry> checkEntries(const std::vector<ZipEntry> &entries) const;
    void extract(const QString &archive, const QString &package, const QString &staging);
    ShowPackageImportResult readPackage(const QString &staging) const;
    void install(const QString &staging, const QString &folder) const;
    void requireSpace(qint64 bytes) const;
    void report(qint64 done);

    StorageService &m_storage;
    const ShowPackageService::FreeSpaceProbe &m_freeSpace;
    const ShowPackageService::Progress &m_progress;
    QString m_root;
    qint64 m_total = 0;
};

} // namespace orv
