/*
 * Tests the file operations of MaterialLibraryService (upload, rename, move) on the fixture's
 * temporary storage, along with FileService::moveFile. Each test checks the files on disk, the
 * items returned, the tags kept in the metadata file and the library paths in program files, which
 * putProgram writes and programText reads back. restart() builds a new service over the same
 * files, so a value read after it comes from disk, not from memory. One test swaps in a throwing
 * reference rewriter to check what a failed move leaves behind.
 */
#include "core/material_library/material_library_names.h"
#include "core/services/file_service.h"
#include "material_library_fixture.h"

#include <QJsonDocument>

namespace orv::test {
namespace {

class MaterialFileOperationsTest : public MaterialLibraryFixture
{
protected:
    // A file outside the library.
    QString outside(const QString &name, const QByteArray &bytes = "data")
    {
        // Lies under the temporary base in an "outside" folder, apart from the material_library
        // folder.
        const QString path = m_base.path() + QStringLiteral("/outside/") + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(writeBytes(path, bytes));
        return path;
    }
    // A program file naming the path.
    void putProgram(const QString &id, const QString &path)
    {
        const QString file = root() + QStringLiteral("/programs/") + id + QStringLiteral(".json");
        QDir().mkpath(QFileInfo(file).absolutePath());
        // The path is inserted into the JSON text as it is, so it must contain no quotes or
        // backslashes.
        ASSERT_TRUE(writeBytes(file, QStringLiteral(R"({"id":"%1","pages":[{"id":"p","background":{"source":"%2"}}]})")
                                         .arg(id, path).toUtf8()));
    }
    QString programText(const QString &id)
    {
        return QString::fromUtf8(readBytes(root() + QStringLiteral("/programs/") + id + QStringLiteral(".json")));
    }
};

TEST_F(MaterialFileOperationsTest, UploadDetectsTheTypeTrimsTheFolderAndLowersTheExtension)
{
    const QString source = outside(QStringLiteral("Poster.JPG"), "jpeg bytes");
    // No type is given, so it is detected from the extension; the group name comes with spaces
    // that are trimmed.
    const MaterialLibraryItem item = service().uploadMaterial(QStringLiteral(" 活动 "), source);
    // The extension ".JPG" is lowered to ".jpg", and the ".jpg" extension detects as background.
    EXPECT_EQ(item.relativePath, QStringLiteral("material_library/background/活动/Poster.jpg"));
    EXPECT_EQ(item.type, MaterialLibraryType::background);
    EXPECT_EQ(item.group, QStringLiteral("活动"));
    // 10 is the byte count of "jpeg bytes".
    EXPECT_EQ(item.size, 10);
    EXPECT_EQ(readBytes(item.absolutePath), "jpeg bytes");
    EXPECT_TRUE(QFileInfo::exists(source)); // the source stays
    // An upload without tags does not create the metadata file.
    EXPECT_FALSE(QFileInfo::exists(metadataFile()));

    // The next one of the same name takes the first free suffix.
    const MaterialLibraryItem second = service().uploadMaterial(QStringLiteral("活动"), source);
    // Poster.jpg is taken, so the suffix _1 goes before the extension.
    EXPECT_EQ(second.name, QStringLiteral("Poster_1.jpg"));
}

TEST_F(MaterialFileOperationsTest, UploadRefusesWhatTheLibraryCannotKeep)
{
    const QString png = outside(QStringLiteral("a.png"));
    const QString bare = outside(QStringLiteral("README"));
    const QString hidden = outside(QStringLiteral(".hidden.png"));
    const struct
    {
        QString source;
        std::optional<MaterialLibraryType> type;
        QString group;
        QString failure;
    } cases[] = {
        {png, MaterialLibraryType::pdf, QStringLiteral("默认"),
         QStringLiteral("FileOperationException: PDF不支持 .png 格式，支持：pdf")},
        {outside(QStringLiteral("song.wma")), MaterialLibraryType::music, QStringLiteral("默认"),
         QStringLiteral("FileOperationException: 音频不支持 .wma 格式，支持：mp3 / wav / flac / aac / m4a / ogg / opus")},
        {bare, std::nullopt, QStringLiteral("默认"), QStringLiteral("FileOperationException: 无法识别文件类型：") + bare},
        {m_base.path() + QStringLiteral("/missing.png"), std::nullopt, QStringLiteral("默认"),
         QStringLiteral("FileOperationException: 源文件不存在：") + m_base.path() + QStringLiteral("/missing.png")},
        {png, std::nullopt, QStringLiteral("a/b"), QStringLiteral("InvalidStoragePathException: 非法存储路径 a/b")},
        {hidden, std::nullopt, QStringLiteral("默认"),
         QStringLiteral("InvalidStoragePathException: 非法存储路径 .hidden.png")},
    };
    // Each refusal is checked as the printed text of the exception thrown.
    for (const auto &c : cases) {
        EXPECT_EQ(failureOf([&] { service().uploadMaterial(c.group, c.source, c.type); }), c.failure);
    }
    // A refused upload does not even create the folder of the requested type.
    EXPECT_FALSE(QFileInfo::exists(library() + QStringLiteral("/pdf")));
    // None of the refusals left a file in the background folder.
    EXPECT_TRUE(service().listItems(MaterialLibraryType::background, QStringLiteral("默认")).isEmpty());
}

TEST_F(MaterialFileOperationsTest, RenameCarriesTagsAndReferences)
{
    put(QStringLiteral("image/默认/a.png"), "A");
    service().setTags(item(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("a.png")),
                      {QStringLiteral("促销")});
    putProgram(QStringLiteral("show"), QStringLiteral("material_library/image/默认/a.png"));

    // The new name is trimmed and only its last path segment is kept, so " sub/b.png " becomes
    // b.png in the same folder.
    const MaterialLibraryItem renamed = service().renameMaterial(
        item(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("a.png")), QStringLiteral(" sub/b.png "));
    EXPECT_EQ(renamed.name, QStringLiteral("b.png"));
    EXPECT_EQ(renamed.relativePath, QStringLiteral("material_library/image/默认/b.png"));
    EXPECT_EQ(renamed.tags, QStringList{QStringLiteral("促销")});
    EXPECT_FALSE(exists(QStringLiteral("image/默认/a.png")));
    EXPECT_EQ(readBytes(renamed.absolutePath), "A");
    // The program file's reference now points to the new path.
    EXPECT_TRUE(programText(QStringLiteral("show")).contains(QStringLiteral("material_library/image/默认/b.png")));
    // The tags reached the file under the new path.
    EXPECT_EQ(restart().listItems(MaterialLibraryType::image, QStringLiteral("默认")).first().tags,
              QStringList{QStringLiteral("促销")});
}

TEST_F(MaterialFileOperationsTest, RenameRefusals)
{
    put(QStringLiteral("image/默认/a.png"), "A");
    put(QStringLiteral("image/默认/taken.png"), "T");
    const MaterialLibraryItem a = item(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("a.png"));
    const QByteArray metadataBefore = readBytes(metadataFile());

    // Refused names include the side file suffixes ".copying", ".bak" and ".tmp", a leading dot, a
    // blank name and ".."; the message repeats the name as given.
    for (const QString name : {QStringLiteral("x.copying"), QStringLiteral(".x"), QStringLiteral("a.bak"),
                               QStringLiteral("a.png.tmp"), QStringLiteral(" "), QStringLiteral("..")}) {
        EXPECT_EQ(failureOf([&] { service().renameMaterial(a, name); }),
                  QStringLiteral("InvalidStoragePathException: 非法存储路径 ") + name);
    }
    // An existing name is refused, and neither file is touched.
    EXPECT_EQ(failureOf([&] { service().renameMaterial(a, QStringLiteral("taken.png")); }),
              QStringLiteral("FileOperationException: 同名文件已存在：taken.png"));
    EXPECT_EQ(readBytes(library() + QStringLiteral("/image/默认/taken.png")), "T");
    EXPECT_TRUE(exists(QStringLiteral("image/默认/a.png")));

    // The same name changes nothing and writes nothing.
    const MaterialLibraryItem same = service().renameMaterial(a, QStringLiteral(" a.png "));
    EXPECT_EQ(same.absolutePath, a.absolutePath);
    // The metadata file stays byte for byte the same: nothing was written.
    EXPECT_EQ(readBytes(metadataFile()), metadataBefore);

    QFile::remove(a.absolutePath);
    // A vanished file is reported by its library-relative path.
    EXPECT_EQ(failureOf([&] { service().renameMaterial(a, QStringLiteral("c.png")); }),
              QStringLiteral("FileOperationException: 素材不存在：material_library/image/默认/a.png"));
}

TEST_F(MaterialFileOperationsTest, MoveTakesAFreeNameCarriesReferencesAndPrunesTheFolder)
{
    put(QStringLiteral("background/活动/a.png"), "moved");
    put(QStringLiteral("image/默认/a.png"), "already there");
    putProgram(QStringLiteral("show"), QStringLiteral("material_library/background/活动/a.png"));
    const MaterialLibraryItem a = item(MaterialLibraryType::background, QStringLiteral("活动"), QStringLiteral("a.png"));
    // Tags set on the source item must travel with the move.
    service().setTags(a, {QStringLiteral("新品")});

    const MaterialLibraryItem moved = service().moveMaterial(
        item(MaterialLibraryType::background, QStringLiteral("活动"), QStringLiteral("a.png")),
        MaterialLibraryType::image, QStringLiteral("默认"));
    // a.png is already taken in the target folder, so the moved file becomes a_1.png.
    EXPECT_EQ(moved.relativePath, QStringLiteral("material_library/image/默认/a_1.png"));
    EXPECT_EQ(moved.type, MaterialLibraryType::image);
    EXPECT_EQ(moved.tags, QStringList{QStringLiteral("新品")});
    EXPECT_EQ(readBytes(moved.absolutePath), "moved");
    EXPECT_EQ(readBytes(library() + QStringLiteral("/image/默认/a.png")), "already there");
    // The emptied group folder is removed, but its type folder stays.
    EXPECT_FALSE(QFileInfo::exists(library() + QStringLiteral("/background/活动")));
    EXPECT_TRUE(QFileInfo::exists(library() + QStringLiteral("/background")));
    // Only the source path in the program file changes; the rest of the text stays exactly as it
    // was.
    EXPECT_EQ(programText(QStringLiteral("show")),
              QStringLiteral(R"({"id":"show","pages":[{"id":"p","background":{"source":"material_library/image/默认/a_1.png"}}]})"));
}

TEST_F(MaterialFileOperationsTest, MoveRefusals)
{
    put(QStringLiteral("music/默认/song.mp3"));
    const MaterialLibraryItem song = item(MaterialLibraryType::music, QStringLiteral("默认"), QStringLiteral("song.mp3"));
    // For a move, the type mismatch message lists no supported extensions.
    EXPECT_EQ(failureOf([&] { service().moveMaterial(song, MaterialLibraryType::image, QStringLiteral("默认")); }),
              QStringLiteral("FileOperationException: 图片不支持 .mp3 格式"));
    EXPECT_EQ(failureOf([&] { service().moveMaterial(song, MaterialLibraryType::music, QStringLiteral("..")); }),
              QStringLiteral("InvalidStoragePathException: 非法存储路径 .."));
    // Same type and folder: nothing happens, even for a vanished file.
    QFile::remove(song.absolutePath);
    // The item comes back unchanged without the disk being touched, so the missing file goes
    // unnoticed.
    EXPECT_EQ(service().moveMaterial(song, MaterialLibraryType::music, QStringLiteral("默认")).absolutePath,
              song.absolutePath);
    // A real move to another folder does notice that the file is gone.
    EXPECT_EQ(failureOf([&] { service().moveMaterial(song, MaterialLibraryType::music, QStringLiteral("其他")); }),
              QStringLiteral("FileOperationException: 素材不存在：material_library/music/默认/song.mp3"));
}

TEST_F(MaterialFileOperationsTest, TagsMovedBeforeAFailedRewriteReachTheFileWithTheNextMove)
{
    put(QStringLiteral("image/默认/a.png"));
    put(QStringLiteral("image/默认/b.png"));
    service().setTags(item(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("a.png")),
                      {QStringLiteral("促销")});
    // A move that carries no tags does not write the metadata file (a write would drop the
    // blank line added here).
    const QByteArray marked = readBytes(metadataFile()) + "\n";
    ASSERT_TRUE(writeBytes(metadataFile(), marked));
    const MaterialLibraryItem b = service().moveMaterial(
        item(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("b.png")), MaterialLibraryType::image,
        QStringLiteral("其他"));
    // The appended newline is still there, so the file was not rewritten.
    EXPECT_EQ(readBytes(metadataFile()), marked);

    // Every call to the rewriter throws, so the next move fails at the reference update.
    service().setReferenceRewriter([](const QList<MaterialPathChange> &) {
        throw FileOperationException(QStringLiteral("原子写入失败：x"));
    });
    // The rewriter's exception reaches the caller unchanged.
    EXPECT_EQ(failureOf([&] {
                  service().moveMaterial(item(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("a.png")),
                                         MaterialLibraryType::image, QStringLiteral("其他"));
              }),
              QStringLiteral("FileOperationException: 原子写入失败：x"));
    // An empty rewriter is set, so later moves no longer throw.
    service().setReferenceRewriter({});
    // b was moved to 其他 earlier; moving it back is the next move, and it writes the metadata file.
    service().moveMaterial(b, MaterialLibraryType::image, QStringLiteral("默认"));
    // After a restart the tags come from disk; b has left 其他, so only a is listed there.
    const QList<MaterialLibraryItem> moved = restart().listItems(MaterialLibraryType::image, QStringLiteral("其他"));
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.first().name, QStringLiteral("a.png"));
    // a's file was moved before the rewrite failed, and its tags were saved under the new path by
    // b's move.
    EXPECT_EQ(moved.first().tags, QStringList{QStringLiteral("促销")});
}

TEST(FileServiceMoveTest, RenamesWithoutReplacingAnything)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("a")), target = dir.filePath(QStringLiteral("sub/b"));
    ASSERT_TRUE(writeBytes(source, "A"));
    // The target comes first; the missing "sub" folder is created.
    FileService::moveFile(target, source);
    EXPECT_EQ(readBytes(target), "A");
    EXPECT_FALSE(QFileInfo::exists(source));

    ASSERT_TRUE(writeBytes(source, "new"));
    // An existing target is never replaced; the message names the target and both files keep their
    // bytes.
    EXPECT_EQ(failureOf([&] { FileService::moveFile(target, source); }),
              QStringLiteral("FileOperationException: 目标文件已存在：") + target);
    EXPECT_EQ(readBytes(target), "A");
    EXPECT_EQ(readBytes(source), "new");
}

} // namespace
} // namespace orv::test
