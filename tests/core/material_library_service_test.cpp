/*
 * Tests MaterialLibraryService through the shared fixture: put() creates files under library(),
 * item() and names() pick out listed materials, and restart() is used before a read to show that
 * state survived in the metadata file. Each test covers one area: listing and adding groups,
 * listing items, free file names, search, renaming and deleting groups, tags, and refusal before
 * the storage root exists. Failures are compared as the exact text failureOf returns, which is the
 * exception class and message together, so any change in message wording fails a test.
 */
#include "material_library_fixture.h"

#include <QDateTime>
#include <QFile>

using namespace orv;
using orv::test::failureOf;
using orv::test::readBytes;
using Type = MaterialLibraryType;

namespace {

class MaterialLibraryServiceTest : public test::MaterialLibraryFixture
{
};

} // namespace

TEST_F(MaterialLibraryServiceTest, GroupsStartWithTheDefaultFolderAndLeaveOutHiddenOnes)
{
    // With no folder on disk yet, the 默认 group is still listed, so an empty library offers one
    // group.
    EXPECT_EQ(service().listGroups(Type::video), QStringList{"默认"});

    // The expected order below puts 默认 first and does not repeat it, drops the dot-prefixed hidden
    // ".h", and sorts "B" before "a" and "b" because upper case comes first in plain code-point
    // order.
    for (const QString &folder : {"b", "a", "默认", ".h", "B"})
        ASSERT_TRUE(QDir().mkpath(library() + "/image/" + folder));
    // A plain file at the type level is not a folder and must not appear as a group.
    put("image/file-not-folder");
    EXPECT_EQ(service().listGroups(Type::image), (QStringList{"默认", "B", "a", "b"}));
}

TEST_F(MaterialLibraryServiceTest, ItemsAreTheVisibleFilesDirectlyInTheFolder)
{
    // Only b.png and notes.txt are visible files directly in 默认. sub/x.png is one level deeper,
    // image/x.png sits at the type level, .copying and .bak are leftovers of interrupted work,
    // .x.png is hidden, and 默认x only shares a prefix.
    for (const QString &path : {"image/默认/notes.txt", "image/默认/b.png", "image/默认/sub/x.png",
                                "image/x.png", "image/默认/x.png.copying", "image/默认/x.png.bak",
                                "image/默认/.x.png", "image/默认x/y.png"}) {
        put(path, "12345");
    }
    const QList<MaterialLibraryItem> items = service().listItems(Type::image, "默认");
    // Items come back sorted by name, so b.png comes before notes.txt.
    EXPECT_EQ(names(items), (QStringList{"b.png", "notes.txt"}));

    const MaterialLibraryItem &item = items.first();
    // relativePath begins at material_library/, which is the form that tags and program files
    // refer to.
    EXPECT_EQ(item.relativePath, "material_library/image/默认/b.png");
    // The paths are compared as QFileInfo, so two spellings of the same file still match.
    EXPECT_EQ(QFileInfo(item.absolutePath), QFileInfo(library() + "/image/默认/b.png"));
    EXPECT_EQ(item.type, Type::image);
    EXPECT_EQ(item.group, "默认");
    // Five bytes, from the "12345" written above.
    EXPECT_EQ(item.size, 5);
    EXPECT_FALSE(item.isDefault);
    EXPECT_EQ(item.modified, QFileInfo(item.absolutePath).lastModified());
    EXPECT_EQ(item.tags, QStringList());

    // A group can be a nested relative path, so 默认/sub lists the file that 默认 itself leaves out.
    EXPECT_EQ(names(service().listItems(Type::image, "默认/sub")), QStringList{"x.png"});
    // Empty, dot, parent, escaping, trailing-slash, backslash and missing groups all give an empty
    // list and throw nothing.
    for (const QString &group : {"", ".", "..", "默认/..", "../image/默认", "默认/", "默认\\sub", "missing"})
        EXPECT_TRUE(service().listItems(Type::image, group).isEmpty()) << group.toStdString();
    // A type with no folder yet lists nothing.
    EXPECT_TRUE(service().listItems(Type::music, "默认").isEmpty());
}

TEST_F(MaterialLibraryServiceTest, AFreeNameCountsUpBeforeTheLowerCasedExtension)
{
    put("image/默认/Photo.png");
    put("image/默认/Photo_1.png");
    // Photo.PNG becomes Photo.png, which is taken, and so is Photo_1.png. The counter therefore
    // stops at _2.
    EXPECT_EQ(service().uniqueFileName(Type::image, "默认", "Photo.PNG"), "Photo_2.png");
    // The extension is lower-cased even when the name does not clash.
    EXPECT_EQ(service().uniqueFileName(Type::image, "默认", "Other.PNG"), "Other.png");
    // A group that does not exist yet has no clashes, so the name passes through unchanged.
    EXPECT_EQ(service().uniqueFileName(Type::image, "新", "Photo.png"), "Photo.png");
}

TEST_F(MaterialLibraryServiceTest, SearchMatchesNameFolderOrTagInEachTypeInTheOrderGiven)
{
    put("image/默认/company_logo.png");
    put("image/默认/banner.png");
    put("image/默认/poster.png");
    put("background/默认/sky.png");
    // The tag is in capitals, so the search below must ignore case for tags as well as names.
    service().setTags(item(Type::image, "默认", "poster.png"), {"LOGO"});

    // The query is trimmed and matched without regard to case. company_logo.png matches by name,
    // poster.png matches by its tag, and banner.png does not match.
    EXPECT_EQ(names(service().searchItems("  Logo ", "默认", {Type::image, Type::background})),
              (QStringList{"company_logo.png", "poster.png"}));
    // An empty query matches everything. Results follow the order of the types given, so
    // background comes before image, with names sorted inside each type. pdf has no folder and
    // adds nothing.
    EXPECT_EQ(names(service().searchItems("", "默认", {Type::background, Type::image, Type::pdf})),
              (QStringList{"sky.png", "banner.png", "company_logo.png", "poster.png"}));
    // 默 matches no file name, only the group 默认, so sky.png is found through its folder.
    EXPECT_EQ(names(service().searchItems("默", "默认", {Type::background})), QStringList{"sky.png"});
}

TEST_F(MaterialLibraryServiceTest, FoldersAreAddedWithCheckedNames)
{
    // The name is trimmed before use. Adding the same name again below is accepted silently.
    service().addGroup(Type::music, "  会议 ");
    service().addGroup(Type::music, "会议");
    EXPECT_TRUE(QFileInfo(library() + "/music/会议").isDir());
    // The message quotes the name exactly as passed in.
    EXPECT_EQ(failureOf([&] { service().addGroup(Type::music, "../x"); }),
              "InvalidStoragePathException: 非法存储路径 ../x");
    // Creating a folder writes no metadata.
    EXPECT_FALSE(QFile::exists(metadataFile()));
}

TEST_F(MaterialLibraryServiceTest, RenamingAFolderMovesItsTagsAndRewritesItsReferencesAtOnce)
{
    put("image/活动/a.png");
    put("image/活动/b.png");
    put("image/活动/deep/c.png");
    put("image/其他/x.png");
    service().setTags(item(Type::image, "活动", "a.png"), {"春"});
    QList<std::pair<QString, QString>> rewrites;
    int passes = 0;
    // The rewriter records each batch of changes and counts how many batches arrive.
    service().setReferenceRewriter([&](const QList<MaterialPathChange> &changes) {
        ++passes;
        for (const MaterialPathChange &change : changes)
            rewrites.append({change.from, change.to});
    });

    // The checks run in a fixed order. Renaming 默认 is refused before the new name is checked, an
    // invalid name is refused with the raw input quoted, a missing or ".." source is refused, and
    // a target that matches an existing group after trimming (including the source itself) is
    // refused.
    const std::vector<std::tuple<QString, QString, QString>> refused = {
        {"默认", "a/b", "FileOperationException: “默认”分组不可重命名"},
        {"活动", " a:b", "InvalidStoragePathException: 非法存储路径  a:b"},
        {"missing", "新", "FileOperationException: 分组不存在：missing"},
        {"..", "新", "FileOperationException: 分组不存在：.."},
        {"活动", " 活动 ", "FileOperationException: 分组已存在：活动"},
        {"活动", "其他", "FileOperationException: 分组已存在：其他"},
    };
    for (const auto &[from, to, failure] : refused)
        EXPECT_EQ(failureOf([&] { service().renameGroup(Type::image, from, to); }), failure);
    // No refused rename reaches the rewriter.
    EXPECT_TRUE(rewrites.isEmpty());

    // The new name is trimmed to 夏季. In code-point order it sorts after 其他, which gives the
    // listing below.
    service().renameGroup(Type::image, "活动", " 夏季 ");
    EXPECT_EQ(service().listGroups(Type::image), (QStringList{"默认", "其他", "夏季"}));
    // Subfolders move with the folder.
    EXPECT_TRUE(exists("image/夏季/deep/c.png"));
    // Only files directly in the folder appear as changes. deep/c.png moves but is not reported.
    EXPECT_EQ(rewrites, (QList<std::pair<QString, QString>>{
                            {"material_library/image/活动/a.png", "material_library/image/夏季/a.png"},
                            {"material_library/image/活动/b.png", "material_library/image/夏季/b.png"}}));
    EXPECT_EQ(passes, 1); // one pass over the programs for the whole folder
    EXPECT_EQ(restart().listItems(Type::image, "夏季").first().tags, QStringList{"春"});
    // The old group name must not survive anywhere in the metadata file, including as a tag key.
    EXPECT_FALSE(readBytes(metadataFile()).contains("活动"));
}

TEST_F(MaterialLibraryServiceTest, DeletingAFolderTrashesItsFilesAndStopsAtADefault)
{
    // The manifest marks m.png as a default. The put below creates the same file on disk.
    m_manifest->add("assets/default_materials/image/展会/m.png", "default");
    put("image/展会/a.png");
    put("image/展会/m.png", "default");
    put("image/展会/z.png");
    put("image/空/only.png");
    put("image/留/keep.png");
    put("image/留/sub/inner.png");

    EXPECT_EQ(failureOf([&] { service().deleteGroup(Type::image, "默认"); }),
              "FileOperationException: “默认”分组不可删除");
    // Files are trashed in name order until a default is reached. a.png is trashed first, then
    // deletion stops at m.png with this error, and z.png stays.
    EXPECT_EQ(failureOf([&] { service().deleteGroup(Type::image, "展会"); }),
              "FileOperationException: 系统默认素材不可删除");
    EXPECT_EQ(names(service().listItems(Type::image, "展会")), (QStringList{"m.png", "z.png"}));
    ASSERT_EQ(service().listTrash().size(), 1);
    EXPECT_EQ(service().listTrash().first().name, "a.png");

    // Once its only file is trashed, the empty folder is removed.
    service().deleteGroup(Type::image, "空");
    EXPECT_FALSE(exists("image/空"));
    // Only files directly in the folder are trashed, so a folder that still holds sub/inner.png is
    // kept.
    service().deleteGroup(Type::image, "留");
    EXPECT_TRUE(exists("image/留/sub/inner.png")) << "a folder still holding something stays";
    // Three entries in total: a.png, only.png and keep.png.
    EXPECT_EQ(service().listTrash().size(), 3);
}

TEST_F(MaterialLibraryServiceTest, TagsAreNormalisedAndAddedInPlace)
{
    put("image/默认/a.png");
    put("image/默认/b.png");
    // Tags are trimmed, duplicates and empty strings are dropped, and first-seen order is kept.
    service().setTags(item(Type::image, "默认", "a.png"), {" a ", "b", "a", ""});
    EXPECT_EQ(item(Type::image, "默认", "a.png").tags, (QStringList{"a", "b"}));

    service().setTags(item(Type::image, "默认", "b.png"), {"促销"});
    const QByteArray before = readBytes(metadataFile());
    // Input that holds only a space, an ASCII comma and a full-width comma adds nothing, so the
    // file is not rewritten at all.
    service().addTags({item(Type::image, "默认", "b.png")}, " ,，");
    EXPECT_EQ(readBytes(metadataFile()), before);

    // Both ASCII and full-width commas split tags. New tags are appended after existing ones and
    // duplicates are skipped, so a.png gains both tags while b.png, which already has 促销, gains
    // only 新品.
    service().addTags({item(Type::image, "默认", "a.png"), item(Type::image, "默认", "b.png")}, "新品，促销");
    EXPECT_EQ(restart().listItems(Type::image, "默认").first().tags, (QStringList{"a", "b", "新品", "促销"}));
    EXPECT_EQ(item(Type::image, "默认", "b.png").tags, (QStringList{"促销", "新品"}));

    // An empty list removes the item's key from the metadata file entirely.
    service().setTags(item(Type::image, "默认", "a.png"), {});
    EXPECT_FALSE(readBytes(metadataFile()).contains("a.png"));
}

TEST_F(MaterialLibraryServiceTest, EveryOperationNeedsAStorageRoot)
{
    // The StorageService is built but never initialized, so each call below must throw
    // StorageNotInitializedException.
    StorageService unset([this] { return m_base.path(); });
    MaterialLibraryService materials(unset, m_manifest);
    const QString failure = "StorageNotInitializedException: 存储服务尚未初始化";
    EXPECT_EQ(failureOf([&] { materials.initialize(); }), failure);
    EXPECT_EQ(failureOf([&] { materials.listGroups(Type::image); }), failure);
    EXPECT_EQ(failureOf([&] { materials.listItems(Type::image, "默认"); }), failure);
    EXPECT_EQ(failureOf([&] { materials.addGroup(Type::image, "a"); }), failure);
    EXPECT_EQ(failureOf([&] { materials.listTrash(); }), failure);
}
