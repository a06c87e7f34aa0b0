/*
 * Tests MaterialLibraryService::initialize at startup. It copies default materials from the asset
 * manifest into the library, removes leftovers of interrupted copies and writes, puts back a lone
 * metadata backup, and keeps whatever it finished if it fails part way. The fixture's m_manifest
 * takes entries through add() and exposes a reads counter that the tests reset and check. The last
 * test uses DirectoryAssetManifest over a real folder instead.
 */
#include "material_library_fixture.h"

#include <QFile>

using namespace orv;
using orv::test::failureOf;
using orv::test::readBytes;
using Type = MaterialLibraryType;

namespace {

class MaterialLibraryStartupTest : public test::MaterialLibraryFixture
{
};

} // namespace

TEST_F(MaterialLibraryStartupTest, DefaultsAreSeededOnceAndMarked)
{
    // Only keys shaped assets/default_materials/<type>/<group>/... with a known type and no ".."
    // are seeded, and deeper paths are allowed. music/bell.mp3 lacks a group, audio is not a type,
    // and the fonts key lies outside default_materials.
    m_manifest->add("assets/default_materials/music/默认/bell.mp3", "bell");
    m_manifest->add("assets/default_materials/image/默认/sub/deep.png", "deep");
    m_manifest->add("assets/default_materials/music/bell.mp3", "four pieces");
    m_manifest->add("assets/default_materials/audio/默认/bell.mp3", "unknown type");
    m_manifest->add("assets/default_materials/music/../bell.mp3", "walks up");
    m_manifest->add("assets/fonts/默认/x.ttf", "not a default");

    service().initialize();

    // The seeded files hold the manifest bytes unchanged.
    EXPECT_EQ(readBytes(library() + "/music/默认/bell.mp3"), QByteArray("bell"));
    EXPECT_EQ(readBytes(library() + "/image/默认/sub/deep.png"), QByteArray("deep"));
    EXPECT_FALSE(exists("music/bell.mp3"));
    EXPECT_FALSE(exists("audio"));
    EXPECT_FALSE(exists("bell.mp3"));
    const QList<MaterialLibraryItem> music = service().listItems(Type::music, "默认");
    ASSERT_EQ(music.size(), 1);
    // A file seeded from the manifest is flagged as a default.
    EXPECT_TRUE(music.first().isDefault);
    EXPECT_EQ(music.first().relativePath, "material_library/music/默认/bell.mp3");

    // Renamed away by other means: the copy is an ordinary material, the default comes back;
    // a file already at a default's place is kept as it is and needs no reading.
    ASSERT_TRUE(QFile::rename(library() + "/music/默认/bell.mp3", library() + "/music/默认/old bell.mp3"));
    // Overwrites the seeded deep.png with the operator's own content.
    put("image/默认/sub/deep.png", "the operator's own");
    m_manifest->reads = 0;
    // Only bell.mp3, which was renamed away, is missing, so the second start reads exactly one
    // manifest entry and leaves the existing deep.png untouched.
    restart().initialize();
    EXPECT_EQ(m_manifest->reads, 1);
    EXPECT_EQ(readBytes(library() + "/image/默认/sub/deep.png"), QByteArray("the operator's own"));
    const QList<MaterialLibraryItem> again = service().listItems(Type::music, "默认");
    ASSERT_EQ(again.size(), 2);
    // bell.mp3 sorts before "old bell.mp3". Only the file at the manifest's path counts as a
    // default.
    EXPECT_EQ(again[0].name, "bell.mp3");
    EXPECT_TRUE(again[0].isDefault);
    EXPECT_FALSE(again[1].isDefault);
}

TEST_F(MaterialLibraryStartupTest, LeftoversOfInterruptedCopiesAndWritesAreRemoved)
{
    put("image/默认/a.png");
    // A .copying file is removed wherever it is found, including in .trash.
    put("image/默认/a.png.copying");
    put(".trash/1-a.png.copying");
    // a.png.bak sits beside an existing a.png and is removed. lone.png.bak has nothing beside it
    // and is kept. .tmp files are not treated as leftovers.
    put("image/默认/a.png.bak");
    put("image/默认/lone.png.bak");
    put("image/默认/a.png.tmp");
    put(".metadata.json", R"({"tags":{"t":["new"]}})");
    // Because .metadata.json exists, this backup is stale and is removed.
    put(".metadata.json.bak", "older");
    QTemporaryDir outside;
    ASSERT_TRUE(test::writeBytes(outside.filePath("x.copying"), "not ours"));
    // A symlink to a folder outside the library. The cleanup must not descend into it.
    ASSERT_TRUE(QFile::link(outside.path(), library() + "/linked"));

    service().initialize();

    for (const QString &gone : {"image/默认/a.png.copying", ".trash/1-a.png.copying", "image/默认/a.png.bak",
                                ".metadata.json.bak"})
        EXPECT_FALSE(exists(gone)) << gone.toStdString();
    for (const QString &kept : {"image/默认/a.png", "image/默认/lone.png.bak", "image/默认/a.png.tmp"})
        EXPECT_TRUE(exists(kept)) << kept.toStdString();
    EXPECT_TRUE(QFile::exists(outside.filePath("x.copying"))) << "links are not followed";
    // a.png.tmp is listed as an ordinary item, while lone.png.bak stays hidden from listings even
    // though it was kept on disk.
    EXPECT_EQ(names(service().listItems(Type::image, "默认")), (QStringList{"a.png", "a.png.tmp"}));
}

TEST_F(MaterialLibraryStartupTest, ALoneMetadataBackupIsPutBack)
{
    // With no .metadata.json present, the backup is put back in its place and its tags are read.
    put(".metadata.json.bak", R"({"tags":{"material_library/pdf/默认/a.pdf":["手册"]}})");
    put("pdf/默认/a.pdf");
    service().initialize();
    EXPECT_EQ(service().listItems(Type::pdf, "默认").first().tags, QStringList{"手册"});
    EXPECT_TRUE(exists(".metadata.json"));
}

TEST_F(MaterialLibraryStartupTest, AFailedStartLeavesWhatItDidAndListingsStillLoad)
{
    m_manifest->add("assets/default_materials/pdf/默认/a.pdf", "a");
    // b.pdf is registered with empty bytes, which initialize reports as a failure to read that
    // key.
    m_manifest->add("assets/default_materials/pdf/默认/b.pdf", QByteArray());
    put(".metadata.json", R"({"tags":{"material_library/pdf/默认/a.pdf":["说明"]}})");

    EXPECT_EQ(failureOf([&] { service().initialize(); }),
              "FileOperationException: 读取文件失败：assets/default_materials/pdf/默认/b.pdf");
    // a.pdf was copied before the failure and stays.
    EXPECT_TRUE(exists("pdf/默认/a.pdf"));
    const QList<MaterialLibraryItem> items = service().listItems(Type::pdf, "默认");
    ASSERT_EQ(items.size(), 1);
    // Even after the failed start, a.pdf counts as a default and keeps the tags from the existing
    // metadata file.
    EXPECT_TRUE(items.first().isDefault);
    EXPECT_EQ(items.first().tags, QStringList{"说明"});
}

TEST_F(MaterialLibraryStartupTest, TheBundledAssetsAreReadFromAFolder)
{
    QTemporaryDir assets;
    ASSERT_TRUE(QDir().mkpath(assets.filePath("default_materials/image/默认")));
    ASSERT_TRUE(test::writeBytes(assets.filePath("default_materials/image/默认/b.png"), "b"));
    ASSERT_TRUE(test::writeBytes(assets.filePath("default_materials/image/默认/a.png"), "a"));
    ASSERT_TRUE(test::writeBytes(assets.filePath("top.txt"), "t"));
    // Keys are the folder's files found recursively, prefixed with assets/ and sorted.
    const DirectoryAssetManifest manifest(assets.path());

    EXPECT_EQ(manifest.keys(), (QStringList{"assets/default_materials/image/默认/a.png",
                                            "assets/default_materials/image/默认/b.png", "assets/top.txt"}));
    EXPECT_EQ(manifest.read("assets/top.txt"), QByteArray("t"));
    // A missing file, a path climbing out of the folder, and a key without the assets/ prefix all
    // fail with the same read error.
    for (const QString &bad : {"assets/missing", "assets/../x", "other/top.txt"})
        EXPECT_EQ(failureOf([&] { manifest.read(bad); }), "FileOperationException: 读取文件失败：" + bad);
    // A folder that does not exist gives no keys and throws nothing.
    EXPECT_TRUE(DirectoryAssetManifest(assets.filePath("missing")).keys().isEmpty());
}
