/*
 * Builds a zip archive through libzip: each add queues a source, and zip_close writes them all,
 * reporting progress through reportProgress. On any failure, fail discards the archive and throws,
 * so no partial archive is written.
 */
#include "core/utils/zip_writer.h"

#include "core/errors/app_exceptions.h"

#include <QFile>

#include <zip.h>

namespace orv {

namespace {

// state points at the caller's std::function, which stays alive for the whole zip_close call.
void reportProgress(zip_t *, double done, void *state)
{
    (*static_cast<const std::function<void(double)> *>(state))(done);
}

} // namespace

ZipWriter::ZipWriter(const QString &path) : m_path(path)
{
    int error = 0;
    m_archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!m_archive)
        throw FileOperationException(QStringLiteral("创建压缩包失败：") + path);
}

ZipWriter::~ZipWriter()
{
    if (m_archive)
        zip_discard(m_archive);
}

void ZipWriter::fail(const QString &prefix)
{
    zip_discard(m_archive);
    m_archive = nullptr;
    throw FileOperationException(prefix + m_path);
}

void ZipWriter::add(const QString &name, zip_source_t *source, bool compress)
{
    if (!source)
        fail(QStringLiteral("写入压缩包失败："));
    const zip_int64_t index =
        zip_file_add(m_archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // zip_file_add did not take the source, so it is freed here.
        zip_source_free(source);
        fail(QStringLiteral("写入压缩包失败："));
    }
    if (zip_set_file_compression(m_archive, zip_uint64_t(index),
                                 compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0)
        != 0) {
        fail(QStringLiteral("写入压缩包失败："));
    }
}

void ZipWriter::addBytes(const QString &name, const QByteArray &bytes, bool compress)
{
    // A std::list keeps each buffer's address fixed as more are added, since the buffer source
    // reads the bytes only when close runs.
    const QByteArray &kept = m_buffers.emplace_back(bytes);
    add(name, zip_source_buffer(m_archive, kept.constData(), zip_uint64_t(kept.size()), 0),
        compress);
}

void ZipWriter::addFile(const QString &name, const QString &file, bool compress)
{
    add(name, zip_source_file(m_archive, QFile::encodeName(file).constData(), 0, -1), compress);
}

void ZipWriter::close(const std::function<void(double)> &progress)
{
    if (progress)
        zip_register_progress_callback_with_state(
            m_archive, 0.001, &reportProgress, nullptr,
            const_cast<std::function<void(double)> *>(&progress));
    if (zip_close(m_archive) != 0)
        fail(QStringLiteral("写入压缩包失败："));
    // Cleared after a successful close so the destructor does not discard the written archive.
    m_archive = nullptr;
    m_buffers.clear();
}

} // namespace orv
