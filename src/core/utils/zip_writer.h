#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <list>

struct zip;
struct zip_source;

namespace orv {

// Writes a zip archive (libzip). Entries are written in the order they are added, when
// close() runs; a writer destroyed without close() leaves no archive.
class ZipWriter
{
public:
    // Creates or truncates the archive. Throws FileOperationException "创建压缩包失败：<path>".
    explicit ZipWriter(const QString &path);
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    // `name` uses "/" separators. Compressed entries are deflated, the others stored.
    void addBytes(const QString &name, const QByteArray &bytes, bool compress);
    void addFile(const QString &name, const QString &file, bool compress);

    // Writes every entry; `progress` receives the share done (0..1) as it goes. Throws
    // FileOperationException "写入压缩包失败：<path>" (no archive is left then).
    void close(const std::function<void(double)> &progress = {});

private:
    void add(const QString &name, zip_source *source, bool compress);
    [[noreturn]] void fail(const QString &prefix);

    QString m_path;
    zip *m_archive = nullptr;
    std::list<QByteArray> m_buffers; // alive until close: libzip reads them then
};

} // namespace orv
