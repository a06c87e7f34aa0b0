#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace orv {

// Reads UTF-8 text and writes and copies files so that a failure or a crash never
// leaves a half-written target: the new content goes to a side file, is flushed to
// disk and then renamed over the target in one step.
// Two writes to one target at the same time share the side files; callers that may
// do that serialise their writes.
class FileService
{
public:
    // Fills the buffer with up to `capacity` bytes and returns how many it gave, 0 at the
    // end. It may throw; the failure then passes on unchanged.
    using ChunkReader = std::function<qint64(char *buffer, qint64 capacity)>;

    // The whole file decoded as UTF-8 (a leading byte-order mark is dropped), or nothing
    // when it does not exist. A file missing beside its "<file>.bak" (left by a write
    // that was interrupted between its renames) is restored from the .bak first.
    // Throws FileOperationException "读取文件失败：<path>", also for invalid UTF-8.
    static std::optional<QString> readUtf8IfExists(const QString &file);

    // Replaces the file's content with the text's UTF-8 bytes (no byte-order mark),
    // creating missing folders. Throws FileOperationException "原子写入失败：<path>";
    // the file then holds its old content, or the new one when only the clean-up failed.
    static void writeUtf8Atomically(const QString &file, const QString &text);
    static void writeUtf8Atomically(const QString &file, const QByteArray &utf8);

    // When a copy reaches the disk: before copyFileAtomically returns, or later through one
    // syncTree over everything a batch of copies wrote (far fewer waits for the device).
    enum class Sync { eachFile, byCaller };

    // Makes target a copy of source (content and permissions) and returns target. Throws
    // FileOperationException "源文件不存在：<source>" (nothing touched) or "复制文件失败：<source>".
    // With Sync::byCaller the copy is in place but not yet durable until syncTree.
    static QString copyFileAtomically(const QString &target, const QString &source,
                                      Sync sync = Sync::eachFile);
    // Makes everything written below the folder durable: its files and the names in its
    // folders. Throws FileOperationException "同步到磁盘失败：<dir>".
    static void syncTree(const QString &dir);

    // Moves source to target, never over an existing file: a rename where both lie on one
    // file system, else an atomic copy followed by deleting the source. Throws
    // FileOperationException "源文件不存在：<source>" or "目标文件已存在：<target>" (nothing
    // touched), the copy's failure (source kept), or "删除文件失败：<source>" (the copy stays).
    static void moveFile(const QString &target, const QString &source);

    // Streams what `read` yields into the new file sideFile (never through an existing
    // one) and syncs it to disk, ready for installFile. On any failure the side file is
    // removed; a failure of the file itself throws FileOperationException(failureMessage).
    static void writeNewFile(const QString &sideFile, const ChunkReader &read,
                             const QString &failureMessage);
    // Syncs a finished side file and puts it in place of target in one durable step, as
    // the writes above do. On failure the side file is removed, the old target kept and
    // FileOperationException(failureMessage) thrown.
    static void installFile(const QString &sideFile, const QString &target,
                            const QString &failureMessage);

    // Creates a folder with its missing parents; FileOperationException
    // "创建目录失败：<path>" when that is not possible.
    static void ensureDirectory(const QString &dir);
};

} // namespace orv
