#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace orv {

// The application's bundled assets by key ("assets/<path>", "/" separators): the keys in
// a fixed order and the bytes of one asset.
class AssetManifest
{
public:
    virtual ~AssetManifest() = default;

    virtual QStringList keys() const = 0;
    // Throws FileOperationException "读取文件失败：<key>" when the asset cannot be read.
    virtual QByteArray read(const QString &key) const = 0;

    // The assets the runner ships in data/assets beside the executable.
    static std::shared_ptr<const AssetManifest> bundled();
};

// The files of a folder as assets: every regular file below it (links are not followed),
// keyed "assets/" + its path inside the folder, sorted. A missing folder has no assets.
class DirectoryAssetManifest : public AssetManifest
{
public:
    explicit DirectoryAssetManifest(QString directory);

    QStringList keys() const override;
    QByteArray read(const QString &key) const override;

private:
    QString m_directory;
};

} // namespace orv
