#pragma once

#include "core/material_library/asset_manifest.h"
#include "core/material_library/material_library_service.h"
#include "core/services/storage_service.h"
#include "support/test_helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orv::test {

// Assets held in memory, keyed as the bundled ones are; a key mapped to a null array fails
// to read.
class MemoryAssetManifest : public AssetManifest
{
public:
    QStringList keys() const override { return order; }
    QByteArray read(const QString &key) const override
    {
        ++reads;
        const QByteArray bytes = assets.value(key);
        if (bytes.isNull())
            throw FileOperationException(QStringLiteral("读取文件失败：") + key);
        return bytes;
    }
    void add(const QString &key, const QByteArray &bytes)
    {
        order.append(key);
        assets.insert(key, bytes);
    }

    QStringList order;
    QMap<QString, QByteArray> assets;
    mutable int reads = 0;
};

// A library in a temporary storage root, with in-memory defaults and a clock that moves one
// millisecond per reading.
class MaterialLibraryFixture : public ::testing::Test
{
protected:
    MaterialLibraryFixture() { m_storage.initialize(); }

    MaterialLibraryService &service()
    {
        if (!m_service)
            m_service = std::make_unique<MaterialLibraryService>(m_storage, m_manifest, [this] {
                m_now += 1000;
                return Timestamp::fromMicroseconds(m_now);
            });
        return *m_service;
    }
    // A new service over the same files, as at the next start.
    MaterialLibraryService &restart()
    {
        m_service.reset();
        return service();
    }

    QString root() const { return *m_storage.root(); }
    QString library() const { return root() + QStringLiteral("/material_library"); }
    QString metadataFile() const { return library() + QStringLiteral("/.metadata.json"); }

    // Writes a file below the library, creating its folders.
    void put(const QString &path, const QByteArray &bytes = "x")
    {
        const QString file = library() + QLatin1Char('/') + path;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        ASSERT_TRUE(writeBytes(file, bytes));
    }
    bool exists(const QString &path) const { return QFileInfo::exists(library() + QLatin1Char('/') + path); }

    QStringList names(const QList<MaterialLibraryItem> &items) const
    {
        QStringList list;
        for (const MaterialLibraryItem &item : items)
            list << item.name;
        return list;
    }
    MaterialLibraryItem item(MaterialLibraryType type, const QString &group, const QString &name)
    {
        for (const MaterialLibraryItem &listed : service().listItems(type, group)) {
            if (listed.name == name)
                return listed;
        }
        ADD_FAILURE() << "not listed: " << name.toStdString();
        return {};
    }

    QTemporaryDir m_base;
    StorageService m_storage{[this] { return m_base.path(); }};
    std::shared_ptr<MemoryAssetManifest> m_manifest = std::make_shared<MemoryAssetManifest>();
    std::int64_t m_now = 1'700'000'000'000'000;
    std::unique_ptr<MaterialLibraryService> m_service;
};

} // namespace orv::test
