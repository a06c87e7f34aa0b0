/*
 * Tests the trash side of MaterialLibraryService and the metadata file that MaterialMetadataStore
 * writes. Deleting a material moves it into material_library/.trash and records an entry with its
 * tags under an id. Restoring puts it back in its group, and permanent delete and clear remove it.
 * Entries loaded from the file are normalised: broken ones are dropped, and the trash path is
 * rebuilt under the current library. Restore and permanent delete act on the stored entry, not on
 * fields of the caller's copy. m_now is the fixture's clock in microseconds and appears in ids and
 * deletedAt.
 */
#include "core/material_library/material_metadata_store.h"
#include "material_library_fixture.h"

#include <QDateTime>
#include <QFile>

using namespace orv;
using orv::test::failureOf;
using orv::test::readBytes;
using orv::test::writeBytes;
using Type = MaterialLibraryType;

namespace {

class MaterialLibraryTrashTest : public test::MaterialLibraryFixture
{
protected:
    // Lists every file in .trash, hidden ones included, whether or not it has an entry.
    QStringList trashFiles() const
    {
        return QDir(library() + "/.trash").entryList(QDir::Files | QDir::Hidden);
    }
};

// The local form of a UTC time as the metadata file writes it.
QString local(const char *utc)
{
    // Parses the UTC text and dereferences the result, so every input here must parse. It is then
    // formatted as local time, with false as the second argument.
    return MaterialMetadataStore::formatDeletedAt(*Timestamp::parse(utc), false);
}

} // namespace

TEST_F(MaterialLibraryTrashTest, TrashingMovesTheFileWithItsTagsAndPrunesTheEmptyFolder)
{
    put("image/夏日/夏日 海报 (1).png", "poster");
    service().setTags(item(Type::image, "夏日", "夏日 海报 (1).png"), {"海报"});

    service().deleteMaterial(item(Type::image, "夏日", "夏日 海报 (1).png"));

    // Trashing the last file removes its now-empty group folder but keeps the type folder.
    EXPECT_FALSE(exists("image/夏日"));
    EXPECT_TRUE(exists("image")) << "the type folder stays";
    EXPECT_EQ(service().listGroups(Type::image), QStringList{"默认"});
    const QList<MaterialLibraryTrashItem> trash = service().listTrash();
    ASSERT_EQ(trash.size(), 1);
    const MaterialLibraryTrashItem &entry = trash.first();
    // The id is m_now, a dash, and the full original name.
    EXPECT_EQ(entry.id, QString::number(m_now) + "-夏日 海报 (1).png");
    // The file stored in the trash uses a reduced name. In this example, "夏日 海报 (1)" keeps its
    // digit while each run of other characters becomes one underscore, giving _1_.png.
    EXPECT_TRUE(entry.absolutePath.endsWith("/material_library/.trash/" + QString::number(m_now) + "-_1_.png"));
    EXPECT_EQ(readBytes(entry.absolutePath), QByteArray("poster"));
    EXPECT_EQ(entry.originalRelativePath, "material_library/image/夏日/夏日 海报 (1).png");
    EXPECT_EQ(entry.group, "夏日");
    EXPECT_EQ(entry.size, 6);
    // deletedAt is exactly the fixture clock, to the microsecond.
    EXPECT_EQ(entry.deletedAt.microsecondsSinceEpoch(), m_now);
    EXPECT_EQ(entry.tags, QStringList{"海报"});
    // The pattern ends in `": [`, so it only matches a key in the tags map. The trash entry still
    // holds the path as a plain string.
    EXPECT_FALSE(readBytes(metadataFile()).contains("\"material_library/image/夏日/夏日 海报 (1).png\": ["));

    // Restored into its folder, which is created again, with its tags.
    const MaterialLibraryItem restored = service().restoreTrashItem(entry);
    EXPECT_EQ(restored.relativePath, "material_library/image/夏日/夏日 海报 (1).png");
    EXPECT_EQ(restored.tags, QStringList{"海报"});
    EXPECT_EQ(readBytes(restored.absolutePath), QByteArray("poster"));
    EXPECT_TRUE(service().listTrash().isEmpty());
    // Restoring moves the stored file out, leaving nothing behind in .trash.
    EXPECT_TRUE(trashFiles().isEmpty());
    EXPECT_EQ(restart().listItems(Type::image, "夏日").first().tags, QStringList{"海报"});
}

TEST_F(MaterialLibraryTrashTest, ARestoreIntoATakenNameGetsTheFirstFreeOne)
{
    put("music/默认/Song.MP3", "old");
    service().deleteMaterial(item(Type::music, "默认", "Song.MP3"));
    // Song.mp3 takes the place that Song.MP3 had, once the extension is lower-cased.
    put("music/默认/Song.mp3", "new");

    const MaterialLibraryItem restored = service().restoreTrashItem(service().listTrash().first());
    // The restored name follows the same rule as uniqueFileName: the extension is lower-cased and
    // _1 is added before it.
    EXPECT_EQ(restored.name, "Song_1.mp3");
    EXPECT_EQ(readBytes(restored.absolutePath), QByteArray("old"));
    EXPECT_EQ(readBytes(library() + "/music/默认/Song.mp3"), QByteArray("new"));
}

TEST_F(MaterialLibraryTrashTest, DefaultsAndMissingFilesLeaveEverythingAsItWas)
{
    m_manifest->add("assets/default_materials/image/默认/d.png", "d");
    service().initialize();
    service().setTags(item(Type::image, "默认", "d.png"), {"默认图"});
    const QByteArray metadata = readBytes(metadataFile());

    MaterialLibraryItem fake = item(Type::image, "默认", "d.png");
    EXPECT_TRUE(fake.isDefault);
    EXPECT_EQ(failureOf([&] { service().deleteMaterial(fake); }), "FileOperationException: 系统默认素材不可删除");
    fake.isDefault = false; // the default set decides, not the caller's copy
    // Whether a file is a default is decided by the service's own set of defaults, so clearing the
    // flag on the copy changes nothing.
    EXPECT_EQ(failureOf([&] { service().deleteMaterial(fake); }), "FileOperationException: 系统默认素材不可删除");
    EXPECT_TRUE(exists("image/默认/d.png"));

    put("image/默认/gone.png");
    const MaterialLibraryItem gone = item(Type::image, "默认", "gone.png");
    // The file is removed behind the service's back before deleteMaterial is called.
    QFile::remove(gone.absolutePath);
    // Deleting a file that is already gone throws nothing and changes nothing: metadata, trash
    // list and trash folder all stay as they were.
    service().deleteMaterial(gone);

    EXPECT_EQ(readBytes(metadataFile()), metadata);
    EXPECT_TRUE(service().listTrash().isEmpty());
    EXPECT_FALSE(exists(".trash/" + QString::number(m_now) + "-gone.png"));
}

TEST_F(MaterialLibraryTrashTest, TrashIsListedNewestFirstAndCanBeEmptied)
{
    for (const QString &name : {"a.pdf", "b.pdf", "c.pdf"}) {
        put("pdf/默认/" + name);
        service().deleteMaterial(item(Type::pdf, "默认", name));
    }
    QStringList order;
    for (const auto &entry : service().listTrash())
        order << entry.name;
    // The trash is listed newest first, the reverse of deletion order.
    EXPECT_EQ(order, (QStringList{"c.pdf", "b.pdf", "a.pdf"}));

    const MaterialLibraryTrashItem b = service().listTrash().at(1);
    service().permanentlyDeleteTrashItem(b);
    // Permanent delete removes both the stored file and the entry.
    EXPECT_FALSE(QFile::exists(b.absolutePath));
    EXPECT_EQ(service().listTrash().size(), 2);
    // Once its entry is gone, b cannot be restored, and the message names the material rather than
    // the id.
    EXPECT_EQ(failureOf([&] { service().restoreTrashItem(b); }), "FileOperationException: 回收站文件不存在：b.pdf");

    // A file in .trash with no entry.
    put(".trash/stray-without-entry");
    service().clearTrash();
    // Clearing removes the whole .trash folder, stray files included.
    EXPECT_FALSE(exists(".trash"));
    EXPECT_TRUE(restart().listTrash().isEmpty());
}

TEST_F(MaterialLibraryTrashTest, TheMetadataFileHasAFixedForm)
{
    // Normalisation rules. version becomes 1. Tags are trimmed and deduplicated, and an empty list
    // or a non-list is dropped. Each absolutePath is rebuilt under the current trash folder. An
    // entry missing group, name, size or tags gets them filled in. A space-separated, zone-less
    // deletedAt is rewritten with T and keeps its microseconds. The unknown type "images", the
    // empty absolutePath, and a non-object entry each drop their entry.
    put(".metadata.json", R"({"version":7,"tags":{"material_library/image/默认/a.png":[" 新品 ","促销","新品"],
        "material_library/image/默认/none.png":[],"bad":"not a list"},
        "trash":{"1-x.mp3":{"originalRelativePath":"material_library/music/会议/x.mp3",
          "absolutePath":"/old/root/material_library/.trash/1-x.mp3","type":"music","group":"会议",
          "name":"x.mp3","size":12,"deletedAt":"2024-03-01T08:15:30.250Z","tags":["铃声"]},
        "2-y.pdf":{"originalRelativePath":"material_library/pdf/默认/y.pdf","absolutePath":"x","type":"pdf",
          "deletedAt":"2024-03-01 08:15:30.000001"},
        "3-z.png":{"originalRelativePath":"material_library/image/默认/z.png","absolutePath":"x","type":"images"},
        "4-w.png":{"originalRelativePath":"material_library/image/默认/w.png","absolutePath":"","type":"image"},
        "5-v.png":[1,2]}})");
    put("image/默认/b.png");
    // Setting a tag forces a write, so the file below shows the normalised form.
    service().setTags(item(Type::image, "默认", "b.png"), {"海报"});

    const QString trash = library() + "/.trash/";
    const QString expected = QString(R"({
  "version": 1,
  "tags": {
    "material_library/image/默认/a.png": [
      "新品",
      "促销"
    ],
    "material_library/image/默认/b.png": [
      "海报"
    ]
  },
  "trash": {
    "1-x.mp3": {
      "originalRelativePath": "material_library/music/会议/x.mp3",
      "absolutePath": "@TRASH@1-x.mp3",
      "type": "music",
      "group": "会议",
      "name": "x.mp3",
      "size": 12,
      "deletedAt": "2024-03-01T08:15:30.250Z",
      "tags": [
        "铃声"
      ]
    },
    "2-y.pdf": {
      "originalRelativePath": "material_library/pdf/默认/y.pdf",
      "absolutePath": "@TRASH@2-y.pdf",
      "type": "pdf",
      "group": "默认",
      "name": "y.pdf",
      "size": 0,
      "deletedAt": "2024-03-01T08:15:30.000001",
      "tags": []
    }
  }
})").replace("@TRASH@", trash);
    EXPECT_EQ(QString::fromUtf8(readBytes(metadataFile())), expected);

    // Local times keep their microseconds only when there are any.
    EXPECT_EQ(local("1970-01-01T00:00:00Z"), QDateTime::fromMSecsSinceEpoch(0).toString("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    // A time with sub-millisecond digits keeps all six.
    EXPECT_TRUE(local("2024-03-01T08:15:30.123456Z").endsWith(":30.123456"));
    // Whole milliseconds (.120000) are written as three digits.
    EXPECT_TRUE(local("2024-03-01T08:15:30.120Z").endsWith(":30.120"));
}

TEST_F(MaterialLibraryTrashTest, HostileEntriesTouchNothingOutsideTheTrash)
{
    QTemporaryDir outside;
    const QString victim = outside.filePath("victim");
    ASSERT_TRUE(writeBytes(victim, "precious"));
    // A program file outside material_library that a bad entry's group or name tries to reach.
    ASSERT_TRUE(QDir().mkpath(root() + "/programs"));
    ASSERT_TRUE(writeBytes(root() + "/programs/p.json", "{}"));
    put(QString(".trash/") + "1-a.png", "trashed a");
    const QString entry = R"({"originalRelativePath":"material_library/image/x/%1","absolutePath":"%2",
        "type":"image","group":"%3","name":"%4"})";
    // Ids ".." and "." are not names that fit inside the trash. 2-b.png's name climbs out of the
    // library, 3-c.png has a hidden group and a name containing a slash, and 1-a.png has a
    // climbing group and an absolutePath pointing outside.
    put(".metadata.json", QString(R"({"trash":{"..":%1,".":%2,"1-a.png":%3,"2-b.png":%4,"3-c.png":%5}})")
                              .arg(entry.arg("..", victim, "默认", ".."), entry.arg("x", victim, "默认", "x"),
                                   entry.arg("a.png", victim, "../../programs", "a.png"),
                                   entry.arg("b", victim, "默认", "../../programs/p.json"),
                                   entry.arg("c", victim, ".hidden", "c/d"))
                              .toUtf8());

    const QList<MaterialLibraryTrashItem> trash = service().listTrash();
    // Only 1-a.png is listed. Its bad group falls back to 默认, and its path is rebuilt from the id
    // rather than taken from the file.
    ASSERT_EQ(trash.size(), 1);
    const MaterialLibraryTrashItem a = trash.first();
    EXPECT_EQ(a.group, "默认");
    EXPECT_TRUE(a.absolutePath.endsWith("/material_library/.trash/1-a.png"));

    // A caller's copy cannot redirect the work either.
    MaterialLibraryTrashItem forged = a;
    // Every field of the copy that could point elsewhere is changed, while name stays a.png.
    forged.id = "9-../../../programs/p.json";
    forged.absolutePath = victim;
    forged.group = "../../programs";
    // The forged id has no stored file, so restore fails and quotes the name.
    EXPECT_EQ(failureOf([&] { service().restoreTrashItem(forged); }),
              "FileOperationException: 回收站文件不存在：a.png");
    // Permanent delete of the forged copy throws nothing, and the checks at the end show it
    // touched no file outside the trash.
    service().permanentlyDeleteTrashItem(forged);

    // The unmodified entry still restores into 默认.
    const MaterialLibraryItem restored = service().restoreTrashItem(a);
    EXPECT_EQ(restored.relativePath, "material_library/image/默认/a.png");
    EXPECT_EQ(readBytes(restored.absolutePath), QByteArray("trashed a"));
    service().clearTrash();

    EXPECT_EQ(readBytes(victim), QByteArray("precious"));
    EXPECT_EQ(readBytes(root() + "/programs/p.json"), QByteArray("{}"));
    // The outside path from the loaded entry is not written back to the metadata file.
    EXPECT_FALSE(readBytes(metadataFile()).contains(victim.toUtf8()));
}

TEST_F(MaterialLibraryTrashTest, AnUnusableMetadataFileIsSetAsideBeforeTheNextWrite)
{
    // The three cases are invalid UTF-8 inside a string, an array at the top level, and text that
    // is not JSON.
    const std::vector<QByteArray> damaged = {QByteArray("{\"tags\":{\"a\":[\"\xff\xfe\"]}}"), "[]", "{not json"};
    for (const QByteArray &bytes : damaged) {
        // Each round starts from an empty library.
        QDir(library()).removeRecursively();
        put(".metadata.json", bytes);
        put("image/默认/a.png");
        // restart() makes the service read the damaged file, and setTags forces the write that
        // sets it aside.
        restart().setTags(item(Type::image, "默认", "a.png"), {"新"});

        // The damaged file is kept aside under a .metadata.corrupted.*.json name with its bytes
        // unchanged.
        const QStringList aside = QDir(library()).entryList({".metadata.corrupted.*.json"}, QDir::Files | QDir::Hidden);
        ASSERT_EQ(aside.size(), 1) << bytes.toStdString();
        EXPECT_EQ(readBytes(library() + "/" + aside.first()), bytes);
        EXPECT_TRUE(readBytes(metadataFile()).contains("新"));

        // A good file is not set aside again.
        service().setTags(item(Type::image, "默认", "a.png"), {"再"});
        // Once the file is good, later writes create no second aside copy.
        EXPECT_EQ(QDir(library()).entryList({".metadata.corrupted.*.json"}, QDir::Files | QDir::Hidden).size(), 1);
    }
}
