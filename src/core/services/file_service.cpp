#include "core/services/file_service.h"

#include "core/errors/app_exceptions.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <io.h>
#endif

namespace orv {

namespace {

bool existsOrLink(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool removeIfExists(const QString &path)
{
    return !existsOrLink(path) || QFile::remove(path);
}

// Pushes a written file's content from the system's cache to the device.
bool syncToDisk(QFile &file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#elif defined(Q_OS_WIN)
    return ::_commit(file.handle()) == 0;
#else
    return true;
#endif
}

// Makes a rename inside the folder durable. File systems that cannot sync a folder
// (EINVAL) still order the rename after the file's own sync.
bool syncDirectory(const QString &dir)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
#else
    Q_UNUSED(dir);
    return true;
#endif
}

// Puts the finished side file in place of the target. Where rename replaces a file in
// one step the target never disappears; elsewhere the old file is moved to the .bak
// first and a reader restores it if the process dies between the two renames.
// Without syncFolder the rename becomes durable with the caller's later syncTree.
bool replaceTarget(const QString &temp, const QString &target, const QString &backup,
                   bool syncFolder = true)
{
#ifdef Q_OS_UNIX
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0)
        return false;
    if (syncFolder && !syncDirectory(QFileInfo(target).absolutePath()))
        return false;
    // A .bak left by an interrupted write on another platform is stale now.
    return removeIfExists(backup);
#else
    Q_UNUSED(syncFolder);
    if (!removeIfExists(backup))
        return false;
    if (existsOrLink(target) && !QFile::rename(target, backup))
        return false;
    if (!QFile::rename(temp, target))
        return false;
    return removeIfExists(backup);
#endif
}

// After a failed write or copy: drop the side file and bring back the old file when it
// had been moved aside. Failures here are swallowed; the caller reports its own.
void restoreBackup(const QString &temp, const QString &target, const QString &backup)
{
    removeIfExists(temp);
    if (!existsOrLink(target) && existsOrLink(backup))
        QFile::rename(backup, target);
}

bool syncExisting(const QString &path);

bool writeAndSync(const QString &path, const QByteArray &bytes)
{
    QFile out(path);
    // NewOnly: never write through something that appeared under the side file's name.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const bool ok = out.write(bytes) == bytes.size() && syncToDisk(out);
    out.close();
    return ok && out.error() == QFileDevice::NoError;
}

// Asks the system to start writing a range to the device now, so that a long stream's
// final sync does not wait for all of it; reading and hashing go on meanwhile.
void startWriteBack(QFile &file, qint64 offset, qint64 length)
{
#ifdef Q_OS_LINUX
    ::sync_file_range(file.handle(), offset, length, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(file);
    Q_UNUSED(offset);
    Q_UNUSED(length);
#endif
}

#ifdef Q_OS_UNIX
// Copies the open source into the open new file: in the kernel where the file systems
// allow it (no round trip of every byte through this process), else in large blocks.
bool copyDescriptor(int in, int out, qint64 size)
{
#ifdef Q_OS_LINUX
    bool copied = false;
    for (;;) {
        const ssize_t count = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (count > 0) {
            copied = true;
            continue;
        }
        // Some file systems answer a non-empty file with nothing: read it instead.
        if (count == 0 && !copied && size > 0)
            break;
        if (count == 0)
            return true;
        if (errno == EINTR)
            continue;
        // Not possible between these file systems: the plain loop below does it.
        if (copied || (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP))
            return false;
        break;
    }
#else
    Q_UNUSED(size);
#endif
    constexpr size_t kBlock = 1 << 20;
    QByteArray buffer(kBlock, Qt::Uninitialized);
    for (;;) {
        const ssize_t count = ::read(in, buffer.data(), kBlock);
        if (count == 0)
            return true;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (ssize_t done = 0; done < count;) {
            const ssize_t written = ::write(out, buffer.constData() + done, size_t(count - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            done += written;
        }
    }
}
#endif

// Copies the source's content and permissions into the new file temp (never through
// something that exists under that name). With `sync` the copy is on the device when this
// returns; without, its write-back is started so that a later syncTree finds little left.
bool copyContent(const QString &source, const QString &temp, bool sync)
{
#ifdef Q_OS_UNIX
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat info {};
    if (::fstat(in, &info) != 0) {
        ::close(in);
        return false;
    }
    const int out = ::open(QFile::encodeName(temp).constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = copyDescriptor(in, out, qint64(info.st_size)) && ::fchmod(out, info.st_mode & 07777) == 0;
    if (ok && sync)
        ok = ::fsync(out) == 0;
#ifdef Q_OS_LINUX
    else if (ok)
        ::sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    ok = ::close(out) == 0 && ok;
    ::close(in);
    return ok;
#else
    return QFile::copy(source, temp) && (!sync || syncExisting(temp));
#endif
}

enum class RenameOutcome { renamed, targetExists, otherDevice, failed };

// Renames without ever replacing an existing target.
RenameOutcome renameNoReplace(const QString &source, const QString &target)
{
#ifdef Q_OS_LINUX
    const QByteArray from = QFile::encodeName(source), to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return syncDirectory(QFileInfo(target).absolutePath()) ? RenameOutcome::renamed : RenameOutcome::failed;
    if (errno == EEXIST)
        return RenameOutcome::targetExists;
    if (errno == EXDEV)
        return RenameOutcome::otherDevice;
    if (errno != EINVAL && errno != ENOSYS)
        return RenameOutcome::failed;
    // A file system without the flag: a hard link refuses an existing name as well.
    if (::link(from.constData(), to.constData()) != 0) {
        if (errno == EEXIST)
            return RenameOutcome::targetExists;
        return errno == EXDEV ? RenameOutcome::otherDevice : RenameOutcome::failed;
    }
    ::unlink(from.constData());
    return RenameOutcome::renamed;
#else
    // QDir::rename refuses an existing target; across drives it fails and the copy follows.
    if (existsOrLink(target))
        return RenameOutcome::targetExists;
    return QDir().rename(source, target) ? RenameOutcome::renamed : RenameOutcome::otherDevice;
#endif
}

enum class StreamOutcome { notOpened, failed, written };

// Streams chunks from `read` into a new file and syncs it. A failure thrown by `read`
// passes through with the opened file left for the caller to remove.
StreamOutcome streamAndSync(const QString &path, const FileService::ChunkReader &read)
{
    constexpr qint64 kChunk = 1 << 20;
    QFile out(path);
    // NewOnly: never write through something that appeared under the side file's name.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return StreamOutcome::notOpened;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    qint64 written = 0;
    for (;;) {
        const qint64 count = read(buffer.data(), kChunk);
        if (count <= 0)
            break;
        if (out.write(buffer.constData(), count) != count)
            return StreamOutcome::failed;
        startWriteBack(out, written, count);
        written += count;
    }
    const bool ok = syncToDisk(out);
    out.close();
    return ok && out.error() == QFileDevice::NoError ? StreamOutcome::written
                                                      : StreamOutcome::failed;
}

// Syncs a file that may be read-only (a copy keeps its source's permissions).
bool syncFile(const QString &path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#else
    return syncExisting(path);
#endif
}

bool syncExisting(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        return false;
    const bool ok = syncToDisk(file);
    file.close();
    return ok;
}

} // namespace

void FileService::ensureDirectory(const QString &dir)
{
    if (!QDir().mkpath(dir))
        throw FileOperationException(QStringLiteral("创建目录失败：") + dir);
}

std::optional<QString> FileService::readUtf8IfExists(const QString &file)
{
    const QString failure = QStringLiteral("读取文件失败：") + file;
    const QString backup = file + QStringLiteral(".bak");
    if (!QFileInfo::exists(file)) {
        if (!QFileInfo::exists(backup))
            return std::nullopt;
        if (!QFile::rename(backup, file))
            throw FileOperationException(failure);
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw FileOperationException(failure);
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        throw FileOperationException(failure);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw FileOperationException(failure);
    return text;
}

void FileService::writeUtf8Atomically(const QString &file, const QString &text)
{
    writeUtf8Atomically(file, text.toUtf8());
}

void FileService::writeUtf8Atomically(const QString &file, const QByteArray &utf8)
{
    ensureDirectory(QFileInfo(file).absolutePath());
    const QString temp = file + QStringLiteral(".tmp");
    const QString backup = file + QStringLiteral(".bak");
    if (removeIfExists(temp) && writeAndSync(temp, utf8) && replaceTarget(temp, file, backup))
        return;
    restoreBackup(temp, file, backup);
    throw FileOperationException(QStringLiteral("原子写入失败：") + file);
}

void FileService::moveFile(const QString &target, const QString &source)
{
    if (!existsOrLink(source))
        throw FileOperationException(QStringLiteral("源文件不存在：") + source);
    if (existsOrLink(target))
        throw FileOperationException(QStringLiteral("目标文件已存在：") + target);
    ensureDirectory(QFileInfo(target).absolutePath());
    switch (renameNoReplace(source, target)) {
    case RenameOutcome::renamed:
        return;
    case RenameOutcome::targetExists:
        throw FileOperationException(QStringLiteral("目标文件已存在：") + target);
    case RenameOutcome::otherDevice:
    case RenameOutcome::failed:
        break;
    }
    copyFileAtomically(target, source);
    if (!QFile::remove(source))
        throw FileOperationException(QStringLiteral("删除文件失败：") + source);
}

QString FileService::copyFileAtomically(const QString &target, const QString &source, Sync sync)
{
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists())
        throw FileOperationException(QStringLiteral("源文件不存在：") + source);
    const QFileInfo targetInfo(target);
    if (QDir::cleanPath(sourceInfo.absoluteFilePath())
        == QDir::cleanPath(targetInfo.absoluteFilePath()))
        return target;
    ensureDirectory(targetInfo.absolutePath());
    const QString temp = target + QStringLiteral(".copying");
    const QString backup = target + QStringLiteral(".bak");
    const bool eachFile = sync == Sync::eachFile;
    if (removeIfExists(temp) && copyContent(source, temp, eachFile)
        && replaceTarget(temp, target, backup, eachFile)) {
        return target;
    }
    restoreBackup(temp, target, backup);
    throw FileOperationException(QStringLiteral("复制文件失败：") + source);
}

void FileService::syncTree(const QString &dir)
{
    // Each file and folder of the tree is synced once, after the whole batch was written:
    // their write-back has been running meanwhile, and the first sync commits the file
    // system's journal for all of them, so the rest find little left to wait for. Only
    // this tree is waited for, not what other programs have written elsewhere.
    bool ok = QFileInfo(dir).isDir();
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (ok && it.hasNext()) {
        const QFileInfo entry(it.nextFileInfo());
        if (entry.isSymLink())
            continue;
        if (entry.isDir())
            ok = syncDirectory(entry.filePath());
        else if (entry.isFile())
            ok = syncFile(entry.filePath());
    }
    if (!ok || !syncDirectory(dir))
        throw FileOperationException(QStringLiteral("同步到磁盘失败：") + dir);
}

void FileService::writeNewFile(const QString &sideFile, const ChunkReader &read,
                               const QString &failureMessage)
{
    StreamOutcome outcome = StreamOutcome::notOpened;
    try {
        outcome = streamAndSync(sideFile, read);
    } catch (...) {
        removeIfExists(sideFile);
        throw;
    }
    if (outcome == StreamOutcome::written)
        return;
    // A file that was there before is not ours to remove.
    if (outcome == StreamOutcome::failed)
        removeIfExists(sideFile);
    throw FileOperationException(failureMessage);
}

void FileService::installFile(const QString &sideFile, const QString &target,
                              const QString &failureMessage)
{
    const QString backup = target + QStringLiteral(".bak");
    // The sync makes a side file written by other code (an archiver) as durable as ours.
    if (syncExisting(sideFile) && replaceTarget(sideFile, target, backup))
        return;
    restoreBackup(sideFile, target, backup);
    throw FileOperationException(failureMessage);
}

} // namespace orv
