#pragma once

#include "core/services/asset_directory.h"
#include "models/enums/model_enums.h"

#include <QString>

#include <functional>
#include <mutex>
#include <optional>

namespace orv {

// Where the platform keeps user data. Injectable so that tests never touch the real
// home folder and can act out a machine with a D: drive.
struct StorageLocations
{
    // The user's documents folder (also where the legacy "orvanta" folder lives).
    std::function<QString()> documentsDirectory;
    // The drive preferred as the base ("D:/" on Windows when it exists), or empty.
    std::function<QString()> dataDrive;

    // QStandardPaths' documents folder; D:\ on Windows when present.
    static StorageLocations system();
};

// Chooses and prepares the storage root, can move it, and is the one place where
// storage-relative references become files and files become references.
// Thread-safe: the root is read under a lock, so workers may resolve paths.
class StorageService
{
public:
    using DirectoryProvider = std::function<QString()>;

    // With a provider its directory is the base, and the pointer file and the legacy
    // copy are ignored.
    explicit StorageService(DirectoryProvider documentsDirectoryProvider = {},
                            StorageLocations locations = StorageLocations::system());

    // The root once initialize has run.
    std::optional<QString> root() const;

    // Creates the default root, follows storage.pointer, copies the legacy folder into
    // an empty root and creates the asset and program folders.
    // Throws FileOperationException when a folder cannot be created or copied.
    StorageService &initialize();

    // <base>/orvdata, not created.
    QString getDefaultRootDirectory() const;

    // Makes the directory the root, copying the current root's data into it when it
    // holds none, and records it in both pointer files.
    void migrateTo(const QString &directory);

    // The absolute path of a reference, always inside the root ("." is the root).
    // Throws InvalidStoragePathException with the argument, or StorageNotInitializedException.
    QString resolveRelativePath(const QString &reference) const;
    // The path of a file strictly inside the root, relative to it, with platform separators.
    QString toRelativePath(const QString &absolutePath) const;
    // assets/<directory>/<last segment of name>, with platform separators; needs no root.
    static QString assetRelativePath(AssetDirectory directory, const QString &name);

    QString projectFile() const;
    QString projectBackupFile() const;
    QString programsDirectory() const;
    // programs/<id>.json and programs/<id>.backup.json; the id must be a plain file name.
    QString programFile(const QString &id) const;
    QString programBackupFile(const QString &id) const;
    // True when the text names a file directly inside a folder: not empty, not "." or "..",
    // and without "/", "\" or ":".
    static bool isPlainFileName(const QString &id);

    // Copies a directory tree (following links, but never into a folder it is already
    // inside, nor into the target itself) and overwrites files of the same name. The copy
    // is on the disk when this returns; FileOperationException otherwise.
    static void copyDirectory(const QString &source, const QString &target);
    // True when the directory holds project.json, programs/ or assets/.
    static bool hasData(const QString &directory);

private:
    QString resolveBaseDirectory() const;
    QString resolveConfiguredRoot(const QString &defaultRoot) const;
    void migrateLegacyIfNeeded(const QString &root) const;
    QString requireRoot() const;
    QString checkedProgramName(const QString &id, const char *suffix) const;
    void setRoot(const QString &root);

    DirectoryProvider m_documentsDirectoryProvider;
    StorageLocations m_locations;
    mutable std::mutex m_mutex;
    std::optional<QString> m_root;
};

} // namespace orv
