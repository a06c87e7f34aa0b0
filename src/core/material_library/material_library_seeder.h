#pragma once

#include "core/material_library/material_library_records.h"

#include <QList>
#include <QSet>
#include <QString>

namespace orv {

class AssetManifest;
class StorageService;

// The start-up work on the library's files: copying the default materials that come with
// the application, and removing what interrupted copies and writes left behind.
class MaterialLibrarySeeder
{
public:
    // The manifest's keys under assets/default_materials/, in manifest order.
    static QList<MaterialSeed> resolveSeeds(const AssetManifest &manifest);
    // The library paths of the defaults that have one.
    static QSet<QString> defaultPaths(const AssetManifest &manifest);

    // Copies every default whose library file is missing (through <file>.tmp, renamed into
    // place); an existing file is never overwritten. The first failure ends it, copies made
    // before stay: InvalidStoragePathException for a target outside the root, the manifest's
    // read failure, FileOperationException of the write.
    static void seedDefaultMaterials(const AssetManifest &manifest, const StorageService &storage,
                                     const QString &libraryRoot);

    // Walks the library (hidden folders and the trash included, links never followed) and
    // deletes every regular file ending in ".copying", and every one ending in ".bak" whose
    // own file exists. Files that cannot be deleted are passed over; ".tmp" files stay.
    static void cleanupTemporaryFiles(const QString &libraryRoot);
};

} // namespace orv
