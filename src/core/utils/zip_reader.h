#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct zip;
struct zip_file;

namespace orv {

// One entry of an archive as its central directory declares it.
struct ZipEntry
{
    std::uint64_t index = 0;
    QString name; // as stored, decoded to text
    std::int64_t size = 0;
    std::int64_t compressedSize = 0;
    bool isDirectory = false; // the name ends with "/"
    // Unix file type bits say something other than a plain file or folder (a link).
    bool isSpecial = false;
};

// Reads a zip archive (libzip): lists its entries before anything is extracted and
// streams one entry at a time.
class ZipReader
{
public:
    // Throws FileOperationException "读取压缩包失败：<shownPath>"; shownPath names the
    // archive in failures (the path itself when empty).
    explicit ZipReader(const QString &path, const QString &shownPath = {});
    // The archive held in memory; the reader keeps its own reference to the bytes.
    static std::unique_ptr<ZipReader> fromBytes(const QByteArray &bytes, const QString &shownPath);
    ~ZipReader();
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    const std::vector<ZipEntry> &entries() const { return m_entries; }

    class Stream
    {
    public:
        ~Stream();
        Stream(const Stream &) = delete;
        Stream &operator=(const Stream &) = delete;
        // Up to `capacity` decompressed bytes, 0 at the end. Throws FileOperationException
        // "读取压缩包失败：<shownPath>" on a damaged entry (its checksum included).
        std::int64_t read(char *buffer, std::int64_t capacity);

    private:
        friend class ZipReader;
        Stream(zip_file *file, const QString &path) : m_file(file), m_path(path) {}
        zip_file *m_file;
        QString m_path;
    };
    std::unique_ptr<Stream> open(const ZipEntry &entry) const;

private:
    ZipReader() = default;
    void listEntries();

    QByteArray m_bytes;
    QString m_shownPath;
    zip *m_archive = nullptr;
    std::vector<ZipEntry> m_entries;
};

} // namespace orv
