/*
 * Tests the asset repository on a real temporary store: content-addressed import of local files,
 * checks for missing references in a program, scans for unused files, and deletion. Imports run
 * asynchronously and return futures. The fixture's `import` waits on the result, so an error
 * surfaces as a rethrown exception. Sources are written into a separate temporary directory, so
 * only files the repository writes appear under the store's assets folder.
 */
#include "core/repositories/asset_repository.h"
#include "core/services/storage_service.h"
#include "models/project_model.h"
#include "asset_test_program.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace orv;
using orv::test::failureOf;
using orv::test::readBytes;
using orv::test::testProgram;
using orv::test::writeBytes;
using Program = std::shared_ptr<const ProjectModel>;

namespace {

// Lowercase hex SHA-256 of the bytes, which is how the expected stored file names are built.
QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The stat result is not checked: on failure the zeroed struct yields 0.
ino_t inodeOf(const QString &path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_ino;
}

// Holds two temporary directories, one as the storage root and one for import sources.
class AssetRepositoryTest : public ::testing::Test
{
protected:
    AssetRepositoryTest() { m_storage.initialize(); }

    QString root() const { return *m_storage.root(); }
    QString source(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_sources.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(writeBytes(path, bytes));
        return path;
    }
    // Writes a file straight into the store at the given reference, bypassing import; the default
    // content is one byte.
    QString stored(const QString &reference, const QByteArray &bytes = "x")
    {
        const QString path = root() + "/" + reference;
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(writeBytes(path, bytes));
        return path;
    }
    AssetImportResult import(const QString &path) { return m_assets.importLocalFile(path).result(); }
    // Every file under assets/, relative to the root.
    QStringList storeFiles() const
    {
        QStringList files;
        // Hidden files are listed too, so a leftover side file from a failed copy would show up.
        QDirIterator it(root() + "/assets", QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next().mid(root().size() + 1));
        files.sort();
        return files;
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_sourceDir;
    QDir m_sources{m_sourceDir.path()};
    StorageService m_storage{[this] { return m_dir.path(); }};
    AssetRepository m_assets{m_storage};
};

TEST_F(AssetRepositoryTest, EqualContentIsStoredOnceUnderItsHash)
{
    const QByteArray bytes = "\xff\xd8 picture bytes";
    // The stored name is the content hash plus the lower-cased extension, so "photo.JPG" is stored
    // as ".jpg" under images.
    const QString reference = "assets/images/" + sha256Hex(bytes) + ".jpg";
    const AssetImportResult first = import(source("a/photo.JPG", bytes));
    EXPECT_EQ(first, (AssetImportResult{reference, root() + "/" + reference, MediaKind::image}));
    const ino_t inode = inodeOf(first.absolutePath);

    // The same file, and a file under another name with the same bytes, resolve to the one
    // existing entry.
    EXPECT_EQ(import(source("a/photo.JPG", bytes)), first);
    EXPECT_EQ(import(source("b/other name.jpg", bytes)), first);
    EXPECT_EQ(storeFiles(), QStringList{reference});
    EXPECT_EQ(readBytes(first.absolutePath), bytes);
    // Content already stored is not copied again.
    EXPECT_EQ(inodeOf(first.absolutePath), inode);

    // Same size, other content: stored beside it.
    const QByteArray other = "\xff\xd8 picture byteZ";
    // Changing one byte changes the hash, so the second picture gets its own file.
    EXPECT_EQ(import(source("c.jpg", other)).relativePath,
              "assets/images/" + sha256Hex(other) + ".jpg");
    EXPECT_EQ(storeFiles().size(), 2);
}

TEST_F(AssetRepositoryTest, KindsGoToTheirFoldersWithLowerCasedExtensions)
{
    const std::vector<std::tuple<QString, QString, MediaKind>> cases = {
        {"movie.MKV", "assets/videos/%1.mkv", MediaKind::video},
        {"photo.jpeg", "assets/images/%1.jpeg", MediaKind::image},
        {"song.Mp3", "assets/audio/%1.mp3", MediaKind::audio},
        {"deck.PPTX", "assets/documents/%1.pptx", MediaKind::presentation},
        {"manual.pdf", "assets/documents/%1.pdf", MediaKind::pdf},
    };
    for (const auto &[name, pattern, kind] : cases) {
        // Each source's bytes include its name, so every case hashes to a different file.
        const QByteArray bytes = name.toUtf8() + " content";
        const AssetImportResult result = import(source(name, bytes));
        EXPECT_EQ(result.relativePath, pattern.arg(sha256Hex(bytes))) << name.toStdString();
        EXPECT_EQ(result.kind, kind);
        EXPECT_EQ(readBytes(result.absolutePath), bytes);
    }
}

TEST_F(AssetRepositoryTest, RefusedImportsLeaveNothingInTheStore)
{
    const QString text = source("notes.txt", "hello");
    const QString missing = m_sources.filePath("gone.png");
    // Writing folder.png/inner creates a directory named folder.png, and `section` drops the last
    // segment to give that directory's path.
    const QString folder = source("folder.png/inner", "x").section('/', 0, -2);
    EXPECT_EQ(failureOf([&] { import(text); }),
              "RepositoryException: 不支持导入此资源：" + text);
    EXPECT_EQ(failureOf([&] { import(missing); }),
              "RepositoryException: 资源文件不存在：" + missing);
    // A directory is reported as a missing file, not as an unsupported one.
    EXPECT_EQ(failureOf([&] { import(folder); }),
              "RepositoryException: 资源文件不存在：" + folder);
    EXPECT_TRUE(storeFiles().isEmpty());
}

TEST_F(AssetRepositoryTest, FailedCopyLeavesNoSideFile)
{
    // 3 << 20 is 3 MiB of content.
    const QByteArray bytes(3 << 20, 'v');
    const QString path = source("clip.mp4", bytes);
    // A folder in the stored file's place makes the final rename fail.
    ASSERT_TRUE(QDir().mkpath(root() + "/assets/videos/" + sha256Hex(bytes) + ".mp4"));
    EXPECT_EQ(failureOf([&] { import(path); }), "FileOperationException: 复制文件失败：" + path);
    // The store's only content is the blocking directory, which `storeFiles` does not list, so no
    // partial copy was left.
    EXPECT_TRUE(storeFiles().isEmpty());
}

TEST_F(AssetRepositoryTest, ImportNeedsAStorageRoot)
{
    QTemporaryDir other;
    StorageService uninitialised([&] { return other.path(); });
    AssetRepository assets(uninitialised);
    // result() rethrows the failure from the uninitialised storage.
    EXPECT_EQ(failureOf([&] { assets.importLocalFile(source("a.png", "x")).result(); }),
              "StorageNotInitializedException: 存储服务尚未初始化");
}

TEST_F(AssetRepositoryTest, ConcurrentImportsOfOneContentShareOneCopy)
{
    const QByteArray bytes(5 << 20, 'm');
    const QString one = source("one.mp4", bytes);
    const QString two = source("two.MP4", bytes);
    std::vector<QFuture<AssetImportResult>> futures;
    // Six imports alternate between two source files with the same content, all started before any
    // result is read.
    for (int i = 0; i < 6; ++i)
        futures.push_back(m_assets.importLocalFile(i % 2 ? one : two));
    const AssetImportResult expected{"assets/videos/" + sha256Hex(bytes) + ".mp4",
                                     root() + "/assets/videos/" + sha256Hex(bytes) + ".mp4",
                                     MediaKind::video};
    for (QFuture<AssetImportResult> &future : futures)
        EXPECT_EQ(future.result(), expected);
    // All six resolve to one stored file with the full content.
    EXPECT_EQ(storeFiles(), QStringList{expected.relativePath});
    EXPECT_EQ(readBytes(expected.absolutePath), bytes);
}

TEST_F(AssetRepositoryTest, ImportsOutliveTheirRepository)
{
    const QString text = source("notes.txt", "hello");
    const QString video = source("clip.mp4", QByteArray(4 << 20, 'c'));
    // Each round destroys the repository while its futures may still be pending. Every tenth round
    // also starts a 4 MiB copy.
    for (int i = 0; i < 50; ++i) {
        QFuture<AssetImportResult> refused;
        QFuture<AssetImportResult> copied;
        {
            AssetRepository assets(m_storage);
            refused = assets.importLocalFile(text);
            // Unsupported types fail with UnsupportedAssetException, which result() rethrows.
            EXPECT_THROW(refused.result(), UnsupportedAssetException);
            if (i % 10 == 0)
                copied = assets.importLocalFile(video);
        }
        // The repository waited for the copy it had started.
        if (i % 10 == 0)
            EXPECT_TRUE(copied.isFinished());
    }
    // All five copies share one content, so they end as one file.
    EXPECT_EQ(storeFiles().size(), 1);
}

TEST_F(AssetRepositoryTest, ValidationReportsMissingAndRefusedLocalReferencesSorted)
{
    stored("assets/images/here.png");
    const QString absoluteMissing = m_sources.filePath("nowhere.png");
    const Program project = testProgram(
        Json::array({
            {{"type", "image"}, {"source", "assets/images/here.png"}},
            {{"type", "image"}, {"source", " assets/images/gone.png "}},
            {{"type", "image"}, {"source", "https://example.com/a.png"}},
            {{"type", "video"}, {"source", absoluteMissing.toStdString()}},
            {{"type", "video"}, {"source", "assets/videos/net.mp4"}, {"sourceType", "network"}},
            {{"type", "pdf"}, {"source", "../outside.pdf"}},
            {{"type", "imageCarousel"}, {"images", {"assets/images/here.png", "assets/images/c1.png"}}},
            {{"type", "videoCarousel"}, {"videos", {"rtsp://cam/1", "assets/videos/v.mp4"}}},
            // Not checked after a save.
            {{"type", "audio"}, {"source", "assets/audio/a.mp3"}},
        }),
        {{"type", "image"}, {"source", "assets/images/bg.png"}});
    // gone.png is trimmed before checking. The https source and the source marked "network" are
    // skipped. ../outside.pdf is refused, so it is reported. Carousel entries are checked one by
    // one. bg.png comes from the second argument to testProgram.
    QStringList expected = {"assets/images/gone.png", absoluteMissing, "../outside.pdf",
                            "assets/images/c1.png", "assets/videos/v.mp4", "assets/images/bg.png"};
    // The report is sorted, so the expected list is put in QString order before comparing.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(m_assets.validateProjectAssets(*project).missing, expected);
}

TEST_F(AssetRepositoryTest, CleanUpKeepsEveryFileAnyProgramOrSettingNames)
{
    // Each file's size is distinct, from 1 to 10 bytes, so the sizes in the report show which file
    // is which.
    stored("assets/images/current.png", "1");
    stored("assets/audio/music.mp3", "22");
    stored("assets/images/other.png", "333");
    stored("assets/images/legacy.png", "4444");
    stored("assets/images/saver.png", "55555");
    stored("assets/images/restored.png", "666666");
    stored("assets/images/slashes.png", "7777777");
    stored("assets/images/case.png", "88888888");
    stored("assets/documents/deep/unused.pdf", "999999999");
    stored("assets/videos/only-in-backup.mp4", "0000000000");
    stored("material_library/image/never.png", "x");
    const Program current = testProgram(
        Json::array({{{"type", "image"}, {"source", "assets/images/current.png"}},
                     {{"type", "text"}, {"content", "assets/images/Case.png"}}}),
        Json::object(), Json{{"backgroundMusicSources", {" assets/audio/music.mp3 "}}});
    // References are found in any string in the JSON, under any key, and written with backslashes
    // they still match.
    stored("programs/other.json", R"({"id":"other","pages":[{"x":["assets/images/other.png"]}]})");
    stored("programs/other.backup.json", R"({"id":"other","a":"assets/videos/only-in-backup.mp4"})");
    // The main file does not parse, so its backup is read and restored.png is kept. other.json
    // parses, so its backup is not read and only-in-backup.mp4 counts as unused.
    stored("programs/broken.json", "{ not json");
    stored("programs/broken.backup.json", R"({"deep":{"list":["assets/images/restored.png"]}})");
    stored("programs/win.json", R"({"a":"assets\\images\\slashes.png"})");
    stored("project.json", R"({"legacy":"assets/images/legacy.png"})");

    const AssetUsageReport report =
        m_assets.scanUnusedAssets({"https://x/y.png", "assets/images/saver.png"}, *current);
    // Entries are ordered by size, largest first. case.png is unused although a reference to
    // "Case.png" exists, and material_library is not scanned.
    const std::vector<UnusedAssetEntry> expected = {
        {"assets/videos/only-in-backup.mp4", 10},
        {"assets/documents/deep/unused.pdf", 9},
        {"assets/images/case.png", 8},
    };
    EXPECT_EQ(report.unused, expected);
    // 10 + 9 + 8 = 27 bytes.
    EXPECT_EQ(report.totalBytes, 27);
}

TEST_F(AssetRepositoryTest, DeletionCountsFilesAndStopsAtARefusedReference)
{
    stored("assets/images/a.png");
    stored("assets/images/b.png");
    stored("assets/images/c.png");
    // The return value counts only files actually removed: gone.png does not exist, so the result
    // is 2.
    EXPECT_EQ(m_assets.deleteUnusedAssets({"assets/images/a.png", "assets/images/gone.png",
                                           "assets/images/b.png"}),
              2);
    // Deletion goes in order and stops at the refused "../x"; c.png was already removed by then,
    // which is why the store ends empty.
    EXPECT_EQ(failureOf([&] {
                  m_assets.deleteUnusedAssets({"assets/images/c.png", "../x", "assets/images/d.png"});
              }),
              "InvalidStoragePathException: 非法存储路径 ../x");
    EXPECT_EQ(storeFiles(), QStringList{});

    QTemporaryDir other;
    StorageService uninitialised([&] { return other.path(); });
    AssetRepository assets(uninitialised);
    // Scanning also needs an initialised root.
    EXPECT_EQ(failureOf([&] { assets.scanUnusedAssets({}, *testProgram(Json::array())); }),
              "StorageNotInitializedException: 存储服务尚未初始化");
}

} // namespace
