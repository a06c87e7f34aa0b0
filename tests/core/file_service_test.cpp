/*
 * Tests FileService's atomic UTF-8 write, its read, its atomic copy in both sync modes and
 * syncTree, each test in a fresh temporary folder held by the fixture. Writes go through side
 * files named with ".tmp" and ".bak" suffixes and copies through ".copying". The tests plant
 * files, folders or links under those names to check that leftovers are cleared, that a failure
 * keeps the old content and that a lone backup is restored by the next read. Failures are compared
 * as the printed exception text that failureOf returns. On Unix a last test kills a looping writer
 * again and again and checks the file is always one whole version.
 */
#include "core/services/file_service.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace orv;
using orv::test::failureOf;
using orv::test::readBytes;
using orv::test::writeBytes;

namespace {

class FileServiceTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Lists names sorted, without "." and ".." but with hidden entries, so any side file a call
    // leaves behind shows up in the comparison.
    QStringList entries(const QString &folder = {}) const
    {
        return QDir(folder.isEmpty() ? m_dir.path() : folder)
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    // Created per test and removed with its contents when the fixture is destroyed, so tests never
    // see each other's files.
    QTemporaryDir m_dir;
};

TEST_F(FileServiceTest, WriteCreatesFoldersAndWritesPlainUtf8)
{
    const QString file = path("a/b/c.json");
    // Neither "a" nor "a/b" exists yet, so the write has to create the folders.
    FileService::writeUtf8Atomically(file, QStringLiteral("首页 ok"));
    // Raw bytes are compared, so no byte order mark is written in front.
    EXPECT_EQ(readBytes(file), QByteArray("首页 ok"));
    // Only the target is left in the folder: no ".tmp" or ".bak" side file survives a successful
    // write.
    EXPECT_EQ(entries(path("a/b")), QStringList{"c.json"});
    EXPECT_EQ(FileService::readUtf8IfExists(file), QStringLiteral("首页 ok"));
}

TEST_F(FileServiceTest, WriteAfterCrashRemovesLeftovers)
{
    const QString file = path("p.json");
    ASSERT_TRUE(writeBytes(file, "old"));
    // These two files stand for what a crashed earlier write could leave behind.
    ASSERT_TRUE(writeBytes(file + ".tmp", "half"));
    ASSERT_TRUE(writeBytes(file + ".bak", "older"));
    FileService::writeUtf8Atomically(file, QStringLiteral("new"));
    EXPECT_EQ(readBytes(file), QByteArray("new"));
    // Both leftovers are gone after the next write, not just overwritten.
    EXPECT_EQ(entries(), QStringList{"p.json"});
}

TEST_F(FileServiceTest, FailedWriteKeepsOldContent)
{
    const QString file = path("p.json");
    ASSERT_TRUE(writeBytes(file, "old"));
    // A folder in the side file's place cannot be removed or written, as root too.
    ASSERT_TRUE(QDir().mkpath(file + ".tmp/inner"));
    // The message names the target file, not the side file that blocked it.
    EXPECT_EQ(failureOf([&] { FileService::writeUtf8Atomically(file, QStringLiteral("new")); }),
              "FileOperationException: 原子写入失败：" + file);
    EXPECT_EQ(readBytes(file), QByteArray("old"));
}

TEST_F(FileServiceTest, WriteIntoReadOnlyFolderFails)
{
#ifdef Q_OS_UNIX
    // Root ignores permission bits, so the folder would stay writable and the write would succeed.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
#endif
    const QString folder = path("ro");
    const QString file = folder + "/p.json";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeBytes(file, "old"));
    // Owner read and execute only: the folder can be listed and the file read, but no side file
    // can be created in it.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString failure =
        failureOf([&] { FileService::writeUtf8Atomically(file, QStringLiteral("new")); });
    // Write permission comes back before any check, so the temporary folder can still be deleted
    // at cleanup.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner);
    EXPECT_EQ(failure, "FileOperationException: 原子写入失败：" + file);
    EXPECT_EQ(readBytes(file), QByteArray("old"));
    // The failed attempt leaves no side file in the folder.
    EXPECT_EQ(entries(folder), QStringList{"p.json"});
}

TEST_F(FileServiceTest, Read)
{
    // A missing file yields an empty optional, not an exception.
    EXPECT_EQ(FileService::readUtf8IfExists(path("missing.json")), std::nullopt);

    // The first three bytes are the UTF-8 byte order mark, which the read drops.
    ASSERT_TRUE(writeBytes(path("bom.txt"), "\xEF\xBB\xBF{}"));
    EXPECT_EQ(FileService::readUtf8IfExists(path("bom.txt")), QStringLiteral("{}"));

    // Bytes 0xFF and 0xFE never occur in valid UTF-8, and 0xE9 starts a three-byte sequence that
    // gets only one continuation byte here.
    const std::pair<const char *, QByteArray> invalid[] = {
        {"bad.txt", QByteArray("ok \xFF\xFE")},
        {"cut.txt", QByteArray("\xE9\xA6")}, // a sequence cut off at the end
    };
    for (const auto &[name, bytes] : invalid) {
        ASSERT_TRUE(writeBytes(path(name), bytes));
        // Invalid UTF-8 throws instead of being decoded with replacement characters.
        EXPECT_EQ(failureOf([&] { FileService::readUtf8IfExists(path(name)); }),
                  "FileOperationException: 读取文件失败：" + path(name))
            << name;
    }
}

TEST_F(FileServiceTest, ReadRestoresFileLeftOnlyAsBackup)
{
    // A write interrupted between moving the old file aside and renaming the new one in.
    const QString file = path("p.json");
    // The file itself does not exist; only the backup and a partial new file do.
    ASSERT_TRUE(writeBytes(file + ".bak", "old"));
    ASSERT_TRUE(writeBytes(file + ".tmp", "ne"));
    // The read returns the backup's bytes, not the partial ".tmp" content.
    EXPECT_EQ(FileService::readUtf8IfExists(file), QStringLiteral("old"));
    // The backup is renamed back into place, not just read.
    EXPECT_EQ(readBytes(file), QByteArray("old"));
    EXPECT_FALSE(QFileInfo::exists(file + ".bak"));
}

TEST_F(FileServiceTest, Copy)
{
    const QString source = path("src.bin");
    const QString target = path("out/dst.bin");
    ASSERT_TRUE(writeBytes(source, QByteArray("\x00\x01media", 7)));
    // The copy returns the target path and creates the missing "out" folder.
    EXPECT_EQ(FileService::copyFileAtomically(target, source), target);
    EXPECT_EQ(readBytes(target), readBytes(source));
    // No ".copying" side file stays next to the target.
    EXPECT_EQ(entries(path("out")), QStringList{"dst.bin"});

    // Onto itself: completes at once, the file untouched.
    EXPECT_EQ(FileService::copyFileAtomically(path("out/../src.bin"), source), path("out/../src.bin"));
    EXPECT_EQ(readBytes(source), QByteArray("\x00\x01media", 7));

    // The message names the missing source, and the existing target keeps its earlier copy.
    EXPECT_EQ(failureOf([&] { FileService::copyFileAtomically(target, path("nope")); }),
              "FileOperationException: 源文件不存在：" + path("nope"));
    EXPECT_EQ(readBytes(target), readBytes(source));
}

// Both sync modes copy the same bytes (beyond one block of the plain copy loop) and the
// permissions, replace an older target and never write through a link planted under the
// side file's name.
TEST_F(FileServiceTest, CopyModesKeepContentAndPermissions)
{
    const QString source = path("big.bin");
    // 3 MiB plus 17 bytes, so the last block copied is a partial one.
    QByteArray content(3 * (1 << 20) + 17, Qt::Uninitialized);
    // A shifted multiple of a prime, cut to one byte, so a misplaced or repeated block would
    // differ; for i = 1, 7919 >> 3 = 989, stored as byte 221.
    for (qsizetype i = 0; i < content.size(); ++i)
        content[i] = char((i * 7919) >> 3);
    ASSERT_TRUE(writeBytes(source, content));
    // Owner execute and group read set bits a freshly written file would not normally get, so
    // copying the mode is visible.
    const QFileDevice::Permissions permissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(source, permissions));
    // The labels follow the order of the modes in the loop; the index is bumped before the target
    // is named, so the targets are 1.bin and 2.bin.
    const char *names[] = {"eachFile", "byCaller"};
    int index = 0;
    ASSERT_TRUE(QDir().mkpath(path("copies")));
    for (const FileService::Sync sync : {FileService::Sync::eachFile, FileService::Sync::byCaller}) {
        SCOPED_TRACE(names[index++]);
        const QString target = path("copies/" + QString::number(index) + ".bin");
        ASSERT_TRUE(writeBytes(target, "older"));
#ifdef Q_OS_UNIX
        const QString planted = path("planted" + QString::number(index));
        ASSERT_TRUE(writeBytes(planted, "outside"));
        // A symbolic link sits under the side file's name and points at a file outside the copies
        // folder.
        ASSERT_TRUE(QFile::link(planted, target + ".copying"));
#endif
        EXPECT_EQ(FileService::copyFileAtomically(target, source, sync), target);
        EXPECT_EQ(readBytes(target), content);
        // Owner, group and others (the "user" bits repeat the owner's for this process).
        EXPECT_EQ(QFile::permissions(target) & 0x7077, permissions & 0x7077);
        // exists() follows links, so a dangling link left behind would read false; isSymLink()
        // catches that case too.
        EXPECT_FALSE(QFileInfo::exists(target + ".copying") || QFileInfo(target + ".copying").isSymLink());
#ifdef Q_OS_UNIX
        EXPECT_EQ(readBytes(planted), QByteArray("outside"));
#endif
    }
    // Flushing an existing tree completes without throwing; a missing folder throws with its path.
    FileService::syncTree(path("copies"));
    EXPECT_EQ(failureOf([&] { FileService::syncTree(path("missing")); }),
              "FileOperationException: 同步到磁盘失败：" + path("missing"));
}

TEST_F(FileServiceTest, FailedCopyKeepsOldTarget)
{
    const QString source = path("src.bin");
    const QString target = path("dst.bin");
    ASSERT_TRUE(writeBytes(source, "new"));
    ASSERT_TRUE(writeBytes(target, "old"));
    // A non-empty folder under the side file's name makes the copy fail.
    ASSERT_TRUE(QDir().mkpath(target + ".copying/inner"));
    // Unlike the write failure, this message names the source, not the target.
    EXPECT_EQ(failureOf([&] { FileService::copyFileAtomically(target, source); }),
              "FileOperationException: 复制文件失败：" + source);
    EXPECT_EQ(readBytes(target), QByteArray("old"));
}

#ifdef Q_OS_UNIX
// Unix only, because test::runAndKill is used.
TEST_F(FileServiceTest, KilledWriterLeavesOldOrNewContent)
{
    const QString file = path("p.json");
    // The two versions differ in size as well as content, so a mix of both would also show in the
    // printed size.
    const QByteArray first(200000, 'a');
    const QByteArray second(300000, 'b');
    // Written once before the loop, so the file exists before the first kill.
    FileService::writeUtf8Atomically(file, first);
    for (int round = 0; round < 30; ++round) {
        test::runAndKill(
            [&] {
                // The writer alternates versions without end, so each kill hits some point of a
                // write.
                for (int i = 0;; ++i)
                    FileService::writeUtf8Atomically(file, i % 2 ? first : second);
            },
            40);
        // The read also restores a backup if the kill left only that.
        const auto text = FileService::readUtf8IfExists(file);
        ASSERT_TRUE(text.has_value()) << "round " << round;
        const QByteArray bytes = text->toUtf8();
        // Either whole version passes; anything else fails, with its size printed.
        ASSERT_TRUE(bytes == first || bytes == second) << "round " << round << " size " << bytes.size();
    }
}
#endif

} // namespace
