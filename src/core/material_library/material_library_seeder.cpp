/*
 * Prepares the library's files at start-up from an asset manifest and the library folder.
 * resolveSeeds keeps the manifest keys under the seed prefix, in manifest order. defaultPaths and
 * seedDefaultMaterials both map each of those keys to a library-relative path and skip keys that
 * have none. cleanupTemporaryFiles is independent of the manifest and only reads and deletes files
 * under the given root.
 */
#include "core/material_library/material_library_seeder.h"

#include "core/material_library/asset_manifest.h"
#include "core/material_library/material_library_names.h"
#include "core/services/file_service.h"
#include "core/services/storage_service.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace orv {

namespace {

// QFileInfo::exists follows links, so a dangling link reports false; the isSymLink test makes such
// a link count as present too.
bool existsOrLink(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

QList<MaterialSeed> MaterialLibrarySeeder::resolveSeeds(const AssetManifest &manifest)
{
    QList<MaterialSeed> seeds;
    for (const QString &key : manifest.keys()) {
        if (key.startsWith(MaterialLibraryNames::kSeedPrefix))
            seeds.append({key});
    }
    return seeds;
}

QSet<QString> MaterialLibrarySeeder::defaultPaths(const AssetManifest &manifest)
{
    QSet<QString> paths;
    for (const MaterialSeed &seed : resolveSeeds(manifest)) {
        // A key that seedRelativePath maps to nothing is left out of the set rather than failing.
        if (const std::optional<QString> target = MaterialLibraryNames::seedRelativePath(seed.assetPath))
            paths.insert(*target);
    }
    return paths;
}

void MaterialLibrarySeeder::seedDefaultMaterials(const AssetManifest &manifest,
                                                 const StorageService &storage,
                                                 const QString &libraryRoot)
{
    // The root folder is created even when every default is already in place.
    FileService::ensureDirectory(libraryRoot);
    for (const MaterialSeed &seed : resolveSeeds(manifest)) {
        const std::optional<QString> target = MaterialLibraryNames::seedRelativePath(seed.assetPath);
        if (!target)
            continue;
        const QString file = storage.resolveRelativePath(*target);
        // Only missing files are read and copied, so a complete library costs one test each.
        if (existsOrLink(file))
            continue;
        FileService::writeUtf8Atomically(file, manifest.read(seed.assetPath));
    }
}

void MaterialLibrarySeeder::cleanupTemporaryFiles(const QString &libraryRoot)
{
    if (!QFileInfo(libraryRoot).isDir())
        return;
    // NoSymLinks keeps links out of the walk; the isSymLink test below skips any that still come
    // through.
    QDirIterator it(libraryRoot, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink() || !info.isFile())
            continue;
        const QString name = info.fileName();
        const bool copying = name.endsWith(QLatin1String(".copying"));
        // Example: "a.png.bak" is deleted only when "a.png" exists or is a link; a ".bak" with no
        // file beside it is kept.
        const bool staleBackup = name.endsWith(QLatin1String(".bak"))
            && existsOrLink(path.left(path.size() - 4));
        if (copying || staleBackup)
            QFile::remove(path);
    }
}

} // namespace orv
