/*
 * Tests how StorageService picks, lays out, moves and addresses its data root. Each test gets a
 * temporary home with a Documents folder and an optional drive folder. A service given a root
 * provider uses it as is; systemLike has none, so it reads storage.pointer in the default root and
 * can copy the legacy Documents/orvanta folder. initialize must come before migration and path
 * lookups, which otherwise fail. failureOf returns a failure's type and message, or nothing when
 * the call succeeds.
 */
#include "core/services/storage_service.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace orv;
using orv::test::failureOf;
using orv::test::readBytes;
using orv::test::writeBytes;

namespace {

// A home-like temporary folder: documents in <tmp>/Documents, no D: drive unless set.
class StorageServiceTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString documents() const { return path("Documents"); }
    QString defaultRoot() const { return documents() + "/orvdata"; }

    // Both providers read the fixture on every call, so setting m_drive changes what a new service
    // sees; an empty m_drive means no drive.
    StorageLocations locations() const
    {
        return {[this] { return documents(); }, [this] { return m_drive; }};
    }
    // A service that follows the pointer and copies the legacy folder.
    StorageService systemLike() const { return StorageService({}, locations()); }

    // ASSERT in a void helper returns only from the helper, so a failed write here does not stop
    // the calling test.
    void writePointer(const QByteArray &text) const
    {
        ASSERT_TRUE(QDir().mkpath(defaultRoot()));
        ASSERT_TRUE(writeBytes(defaultRoot() + "/storage.pointer", text));
    }

    QTemporaryDir m_dir;
    QString m_drive;
};

bool isDir(const QString &path)
{
    return QFileInfo(path).isDir();
}

TEST_F(StorageServiceTest, InitializeCreatesLayout)
{
    StorageService storage([this] { return path("base"); });
    EXPECT_EQ(storage.root(), std::nullopt);
    storage.initialize();
    const QString root = path("base/orvdata");
    EXPECT_EQ(storage.root(), root);
    for (const char *folder : {"assets/images", "assets/videos", "assets/audio",
                               "assets/documents", "programs"})
        EXPECT_TRUE(isDir(root + "/" + folder)) << folder;
    // Only the two top folders exist: with a provider, initialize writes no project file and no
    // pointer.
    EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"assets", "programs"}));
    EXPECT_EQ(storage.projectFile(), root + "/project.json");
    EXPECT_EQ(storage.projectBackupFile(), root + "/project.backup.json");
    EXPECT_EQ(storage.programsDirectory(), root + "/programs");
    EXPECT_EQ(storage.programBackupFile("abc"), root + "/programs/abc.backup.json");
}

TEST_F(StorageServiceTest, BaseDirectory)
{
    EXPECT_EQ(systemLike().getDefaultRootDirectory(), defaultRoot());
    m_drive = path("D");
    // A set drive folder wins over Documents.
    EXPECT_EQ(systemLike().getDefaultRootDirectory(), path("D/orvdata"));
    // A provider wins over the drive.
    EXPECT_EQ(StorageService([this] { return path("p"); }, locations()).getDefaultRootDirectory(),
              path("p/orvdata"));
}

TEST_F(StorageServiceTest, PointerChoosesExistingFolder)
{
    const QString chosen = path("x");
    ASSERT_TRUE(QDir().mkpath(chosen));
    ASSERT_TRUE(writeBytes(path("file"), "f"));
    // Surrounding spaces and the newline are trimmed. A missing folder, a file, blank text and
    // invalid UTF-8 all fall back to the default root.
    const std::pair<QByteArray, QString> cases[] = {
        {"  " + chosen.toUtf8() + "\n", chosen},
        {path("missing").toUtf8(), defaultRoot()},
        {path("file").toUtf8(), defaultRoot()},
        {" \n", defaultRoot()},
        {"\xFF\xFE", defaultRoot()},
    };
    for (const auto &[text, expected] : cases) {
        writePointer(text);
        StorageService storage = systemLike();
        storage.initialize();
        EXPECT_EQ(storage.root(), expected) << text.constData();
        // Whichever root is chosen gets the folder layout, and the pointer file stays even when it
        // is rejected.
        EXPECT_TRUE(isDir(*storage.root() + "/assets/images"));
        EXPECT_TRUE(QFileInfo::exists(defaultRoot() + "/storage.pointer"));
    }
}

TEST_F(StorageServiceTest, ProviderIgnoresPointerAndLegacyFolder)
{
    ASSERT_TRUE(QDir().mkpath(path("x")));
    writePointer(path("x").toUtf8());
    ASSERT_TRUE(QDir().mkpath(documents() + "/orvanta/programs"));
    StorageService storage([this] { return documents(); }, locations());
    storage.initialize();
    EXPECT_EQ(storage.root(), defaultRoot());
    // The pointer names x, but the provider's root is used and x gets no layout.
    EXPECT_FALSE(QFileInfo::exists(path("x/programs")));
}

TEST_F(StorageServiceTest, LegacyFolderCopiedOnlyIntoEmptyRoot)
{
    const QString legacy = documents() + "/orvanta";
    ASSERT_TRUE(QDir().mkpath(legacy + "/assets/images"));
    ASSERT_TRUE(writeBytes(legacy + "/project.json", "{}"));
    ASSERT_TRUE(writeBytes(legacy + "/assets/images/a.png", "png"));

    systemLike().initialize();
    EXPECT_EQ(readBytes(defaultRoot() + "/project.json"), QByteArray("{}"));
    EXPECT_EQ(readBytes(defaultRoot() + "/assets/images/a.png"), QByteArray("png"));

    // The root now has data: a changed legacy folder is not copied again.
    ASSERT_TRUE(writeBytes(legacy + "/project.json", "changed"));
    // The root now holds data, so the legacy folder is not copied over it.
    systemLike().initialize();
    EXPECT_EQ(readBytes(defaultRoot() + "/project.json"), QByteArray("{}"));

    // Any one of project.json, programs or assets makes a pointed-to root count as holding data,
    // so the legacy copy is skipped.
    for (const char *marker : {"project.json", "programs", "assets"}) {
        const QString root = path(QString("r-") + marker);
        ASSERT_TRUE(QDir().mkpath(root));
        if (QString(marker) == "project.json")
            ASSERT_TRUE(writeBytes(root + "/project.json", "mine"));
        else
            ASSERT_TRUE(QDir().mkpath(root + "/" + marker));
        writePointer(root.toUtf8());
        systemLike().initialize();
        EXPECT_NE(readBytes(root + "/project.json"), QByteArray("changed")) << marker;
        EXPECT_FALSE(QFileInfo::exists(root + "/assets/images/a.png")) << marker;
    }
}

TEST_F(StorageServiceTest, MigrateCopiesIntoEmptyTargetAndWritesPointers)
{
    StorageService storage = systemLike();
    EXPECT_EQ(failureOf([&] { storage.migrateTo(path("t")); }),
              "StorageNotInitializedException: 存储服务尚未初始化");
    storage.initialize();
    ASSERT_TRUE(writeBytes(defaultRoot() + "/programs/a.json", "A"));

    const QString target = path("new/root");
    storage.migrateTo(target);
    EXPECT_EQ(storage.root(), target);
    EXPECT_EQ(readBytes(target + "/programs/a.json"), QByteArray("A"));
    // Both the new root and the default root get a pointer naming the target, and the old data
    // stays where it was.
    EXPECT_EQ(readBytes(target + "/storage.pointer"), target.toUtf8());
    EXPECT_EQ(readBytes(defaultRoot() + "/storage.pointer"), target.toUtf8());
    EXPECT_EQ(readBytes(defaultRoot() + "/programs/a.json"), QByteArray("A"));

    // The next start follows the pointer.
    StorageService next = systemLike();
    next.initialize();
    EXPECT_EQ(next.root(), target);
}

TEST_F(StorageServiceTest, MigrateTakesOverTargetWithData)
{
    StorageService storage = systemLike();
    storage.initialize();
    ASSERT_TRUE(writeBytes(defaultRoot() + "/programs/a.json", "A"));
    const QString target = path("other");
    // A programs folder alone marks the target as holding data, so it becomes the root without
    // receiving the old files.
    ASSERT_TRUE(QDir().mkpath(target + "/programs"));
    storage.migrateTo(target);
    EXPECT_EQ(storage.root(), target);
    EXPECT_FALSE(QFileInfo::exists(target + "/programs/a.json"));

    // Back to the same root: nothing copied, both pointers rewritten.
    storage.migrateTo(target + "/");
    EXPECT_EQ(storage.root(), target);
    EXPECT_EQ(readBytes(defaultRoot() + "/storage.pointer"), (target + "/").toUtf8());
    EXPECT_EQ(readBytes(target + "/storage.pointer"), (target + "/").toUtf8());
}

// A copy that fails halfway takes back what it copied, so that a retry copies again
// instead of taking the half copy for existing data; what was there before stays.
TEST_F(StorageServiceTest, FailedCopyLeavesNoProgramDataInTheTarget)
{
    StorageService storage = systemLike();
    storage.initialize();
    ASSERT_TRUE(writeBytes(defaultRoot() + "/programs/a.json", "A"));
    ASSERT_TRUE(QDir().mkpath(defaultRoot() + "/material_library/image/默认"));
    ASSERT_TRUE(writeBytes(defaultRoot() + "/material_library/image/默认/x.png", "X"));
    const QString fresh = path("fresh");
    const QString used = path("used");
    ASSERT_TRUE(QDir().mkpath(fresh));
    ASSERT_TRUE(QDir().mkpath(used));
    ASSERT_TRUE(writeBytes(used + "/notes.txt", "keep"));
    // fresh is empty, and used holds only a file that is not a data marker, so both are copy
    // targets.
    for (const QString &target : {fresh, used}) {
        // A file where the copy needs a folder stops it after "assets" was copied.
        ASSERT_TRUE(writeBytes(target + "/material_library", "in the way"));
        EXPECT_FALSE(failureOf([&] { storage.migrateTo(target); }).isEmpty());
        EXPECT_EQ(storage.root(), defaultRoot());
        // After the failure the root is unchanged and the target shows no data, so the retry below
        // copies everything again.
        EXPECT_FALSE(StorageService::hasData(target)) << target.toStdString();

        ASSERT_TRUE(QFile::remove(target + "/material_library"));
        storage.migrateTo(target);
        EXPECT_EQ(readBytes(target + "/programs/a.json"), QByteArray("A"));
        EXPECT_EQ(readBytes(target + "/material_library/image/默认/x.png"), QByteArray("X"));
        // The default root holds data, so moving back takes it over without copying.
        storage.migrateTo(defaultRoot());
    }
    EXPECT_EQ(readBytes(used + "/notes.txt"), QByteArray("keep"));
}

TEST_F(StorageServiceTest, MigrateRefusesNestedFolders)
{
    StorageService storage([this] { return path("base"); });
    storage.initialize();
    const QString root = *storage.root();
    // A child of the root, an existing folder inside it, and the root's parent: each either
    // contains the root or lies inside it.
    QStringList cases = {root + "/sub", root + "/assets", path("base")};
    // Nesting hidden behind a link is found through the real paths.
    if (QFile::link(root, path("alias")))
        cases.append(path("alias/sub"));
    for (const QString &target : cases) {
        EXPECT_EQ(failureOf([&] { storage.migrateTo(target); }),
                  "FileOperationException: 新存储目录与当前存储目录不能互相包含：" + target);
        EXPECT_EQ(storage.root(), root);
        // A refused move writes no pointer and creates no folder.
        EXPECT_FALSE(QFileInfo::exists(root + "/storage.pointer"));
        EXPECT_FALSE(QFileInfo::exists(root + "/sub"));
    }
}

#ifdef Q_OS_UNIX
TEST_F(StorageServiceTest, CopyDirectoryStopsAtLinkLoops)
{
    const QString source = path("s");
    ASSERT_TRUE(QDir().mkpath(source + "/a/b"));
    ASSERT_TRUE(writeBytes(source + "/a/b/f.txt", "f"));
    ASSERT_TRUE(QFile::link(source, source + "/a/b/up"));
    ASSERT_TRUE(QFile::link(source + "/a/b/f.txt", source + "/a/g.txt"));
    StorageService::copyDirectory(source, path("t"));
    EXPECT_EQ(readBytes(path("t/a/b/f.txt")), QByteArray("f"));
    // A file link is copied as the file's content.
    EXPECT_EQ(readBytes(path("t/a/g.txt")), QByteArray("f"));
    // The loop through up is not followed into its contents.
    EXPECT_FALSE(QFileInfo::exists(path("t/a/b/up/a")));

    // A target inside the source is not copied into itself.
    StorageService::copyDirectory(source, source + "/a/copy");
    EXPECT_EQ(readBytes(source + "/a/copy/a/b/f.txt"), QByteArray("f"));
    // The copy does not descend into the folder it is writing.
    EXPECT_FALSE(QFileInfo::exists(source + "/a/copy/a/copy"));
}
#endif

TEST_F(StorageServiceTest, ResolveRelativePath)
{
    StorageService storage([this] { return path("base"); });
    EXPECT_EQ(failureOf([&] { storage.resolveRelativePath("."); }),
              "StorageNotInitializedException: 存储服务尚未初始化");
    storage.initialize();
    const QString root = *storage.root();
    // Empty or blank text, parent escapes, absolute paths in either style, a drive-relative path,
    // and escapes that show only after normalizing or trimming are all refused.
    for (const char *bad : {"", "  ", "..", "../x", "..\\x", "/x", "\\x", "C:\\x", "c:x",
                            "assets/../../x", " ../ "}) {
        EXPECT_EQ(failureOf([&] { storage.resolveRelativePath(bad); }),
                  QString("InvalidStoragePathException: 非法存储路径 ") + bad)
            << bad;
    }
    // Backslashes become slashes, whitespace and the newline are trimmed, and ".", ".." inside the
    // root and doubled separators collapse.
    const std::pair<const char *, QString> good[] = {
        {".", root},
        {"assets/..", root},
        {"assets/images/a.png", root + "/assets/images/a.png"},
        {" assets\\images\\b.png\n", root + "/assets/images/b.png"},
        {"./programs//x.json", root + "/programs/x.json"},
    };
    for (const auto &[reference, expected] : good)
        EXPECT_EQ(storage.resolveRelativePath(reference), expected) << reference;
}

TEST_F(StorageServiceTest, ToRelativePath)
{
    StorageService storage([this] { return path("base"); });
    storage.initialize();
    const QString root = *storage.root();
    EXPECT_EQ(storage.toRelativePath(root + "/assets/images/a.png"),
              QDir::toNativeSeparators("assets/images/a.png"));
    EXPECT_EQ(storage.toRelativePath(root + "/programs/../x"), "x");
    // The root itself, with or without a slash, paths outside it, and rootx/a, which shares the
    // root's text prefix but lies outside it, are refused.
    for (const QString &bad : {root, root + "/", root + "/..", root + "x/a", path("other")}) {
        EXPECT_EQ(failureOf([&] { storage.toRelativePath(bad); }),
                  "InvalidStoragePathException: 非法存储路径 " + bad);
    }
}

TEST(StorageService, AssetRelativePath)
{
    // Only the trimmed file name is kept; directory parts in either separator style are dropped.
    EXPECT_EQ(StorageService::assetRelativePath(AssetDirectory::videos, " dir/a.mp4 "),
              QDir::toNativeSeparators("assets/videos/a.mp4"));
    EXPECT_EQ(StorageService::assetRelativePath(AssetDirectory::documents, "c:\\x\\b.pdf"),
              QDir::toNativeSeparators("assets/documents/b.pdf"));
    // Inputs that leave no usable file name are refused.
    for (const char *bad : {"", " ", ".", "/", "\\", "a/", "x/.."}) {
        EXPECT_EQ(failureOf([&] { StorageService::assetRelativePath(AssetDirectory::images, bad); }),
                  QString("InvalidStoragePathException: 非法存储路径 ") + bad)
            << bad;
    }
}

TEST_F(StorageServiceTest, ProgramFileTakesPlainNames)
{
    StorageService storage([this] { return path("base"); });
    EXPECT_EQ(failureOf([&] { storage.programFile("a"); }),
              "StorageNotInitializedException: 存储服务尚未初始化");
    storage.initialize();
    const QString id = "6f1c2a9e-8d4b-4c1a-9f3e-2b7d5a0c1e44";
    // An id becomes programs/<id>.json under the root.
    EXPECT_EQ(storage.programFile(id), *storage.root() + "/programs/" + id + ".json");
    // Names with separators, names made only of dots, and drive prefixes are refused for both the
    // program file and its backup.
    for (const char *bad : {"", ".", "..", "a/b", "a\\b", "c:x", "../x"}) {
        EXPECT_EQ(failureOf([&] { storage.programFile(bad); }),
                  QString("InvalidStoragePathException: 非法存储路径 ") + bad)
            << bad;
        EXPECT_EQ(failureOf([&] { storage.programBackupFile(bad); }),
                  QString("InvalidStoragePathException: 非法存储路径 ") + bad)
            << bad;
    }
}

} // namespace
