/*
 * Serves bundled assets from a folder on disk. keys walks the folder tree and prefixes each file's
 * relative path with "assets/". read maps a key back to a file under the same folder, after
 * rejecting keys that could leave it.
 */
#include "core/material_library/asset_manifest.h"

#include "core/errors/app_exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <algorithm>

namespace orv {

namespace {

const QString kKeyPrefix = QStringLiteral("assets/");

} // namespace

std::shared_ptr<const AssetManifest> AssetManifest::bundled()
{
    return std::make_shared<DirectoryAssetManifest>(
        QCoreApplication::applicationDirPath() + QStringLiteral("/data/assets"));
}

DirectoryAssetManifest::DirectoryAssetManifest(QString directory) : m_directory(std::move(directory)) {}

QStringList DirectoryAssetManifest::keys() const
{
    QStringList keys;
    QDirIterator it(m_directory, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    const QDir base(m_directory);
    while (it.hasNext()) {
        it.next();
        // relativeFilePath gives "/" separators, so "<folder>/icons/a.png" becomes
        // "assets/icons/a.png" on every platform.
        keys.append(kKeyPrefix + base.relativeFilePath(it.filePath()));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

QByteArray DirectoryAssetManifest::read(const QString &key) const
{
    const QString inside = key.mid(kKeyPrefix.size());
    const QStringList pieces = inside.split(QLatin1Char('/'));
    // A key counts only with the prefix and no empty, "." or ".." piece, so "assets/../x" or
    // "assets//x" cannot reach outside the folder or name one file two ways.
    const bool plain = key.startsWith(kKeyPrefix)
        && std::none_of(pieces.begin(), pieces.end(), [](const QString &piece) {
               return piece.isEmpty() || piece == QLatin1String(".") || piece == QLatin1String("..");
           });
    QFile file(m_directory + QLatin1Char('/') + inside);
    if (!plain || !file.open(QIODevice::ReadOnly))
        throw FileOperationException(QStringLiteral("读取文件失败：") + key);
    QByteArray bytes = file.readAll();
    // A read error after a successful open throws the same exception as a failed open.
    if (file.error() != QFileDevice::NoError)
        throw FileOperationException(QStringLiteral("读取文件失败：") + key);
    return bytes;
}

} // namespace orv
