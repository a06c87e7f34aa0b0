/*
 * Opens a zip archive through libzip, either from a path or from bytes the reader holds, and
 * records each entry's name, sizes and type as a ZipEntry before any data is read. open returns a
 * Stream over one entry, chosen by its index. Every failure throws FileOperationException naming
 * the shown path.
 */
#include "core/utils/zip_reader.h"

#include "core/errors/app_exceptions.h"

#include <QFile>

#include <sys/stat.h>
#include <zip.h>

namespace orv {

namespace {

FileOperationException readFailure(const QString &path)
{
    return FileOperationException(QStringLiteral("读取压缩包失败：") + path);
}

bool isSpecialFile(zip_t *archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    if (system != ZIP_OPSYS_UNIX)
        return false;
    // For Unix archives the high 16 bits of the external attributes hold the mode: a symlink's
    // 0120777 gives S_IFLNK and counts as special, while absent type bits (0) do not.
    const unsigned type = (attributes >> 16) & S_IFMT;
    return type != 0 && type != S_IFREG && type != S_IFDIR;
}

} // namespace

ZipReader::ZipReader(const QString &path, const QString &shownPath)
    : m_shownPath(shownPath.isEmpty() ? path : shownPath)
{
    int error = 0;
    m_archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!m_archive)
        throw readFailure(m_shownPath);
    listEntries();
}

std::unique_ptr<ZipReader> ZipReader::fromBytes(const QByteArray &bytes, const QString &shownPath)
{
    std::unique_ptr<ZipReader> reader(new ZipReader);
    // The buffer source is created over the reader's own QByteArray without taking ownership, so
    // the bytes stay alive as long as the archive.
    reader->m_bytes = bytes;
    reader->m_shownPath = shownPath;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(reader->m_bytes.constData(),
                                                    zip_uint64_t(reader->m_bytes.size()), 0, &error);
    if (source)
        reader->m_archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!reader->m_archive) {
        // No archive took the source, so it is freed here.
        if (source)
            zip_source_free(source);
        throw readFailure(shownPath);
    }
    reader->listEntries();
    return reader;
}

void ZipReader::listEntries()
{
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        // An entry whose name or sizes cannot be read fails the whole archive; m_archive is
        // cleared so the destructor does not discard it a second time.
        if (zip_stat_index(m_archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &stat) != 0
            || !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE)
            || !(stat.valid & ZIP_STAT_COMP_SIZE)) {
            zip_discard(m_archive);
            m_archive = nullptr;
            throw readFailure(m_shownPath);
        }
        ZipEntry entry;
        entry.index = zip_uint64_t(i);
        entry.name = QString::fromUtf8(stat.name);
        // Sizes are capped at INT64_MAX so a huge declared size stays positive in the signed
        // field.
        entry.size = std::int64_t(std::min<zip_uint64_t>(stat.size, INT64_MAX));
        entry.compressedSize = std::int64_t(std::min<zip_uint64_t>(stat.comp_size, INT64_MAX));
        entry.isDirectory = entry.name.endsWith(QLatin1Char('/'));
        entry.isSpecial = isSpecialFile(m_archive, entry.index);
        m_entries.push_back(std::move(entry));
    }
}

ZipReader::~ZipReader()
{
    if (m_archive)
        zip_discard(m_archive);
}

std::unique_ptr<ZipReader::Stream> ZipReader::open(const ZipEntry &entry) const
{
    zip_file_t *file = zip_fopen_index(m_archive, entry.index, 0);
    if (!file)
        throw readFailure(m_shownPath);
    return std::unique_ptr<Stream>(new Stream(file, m_shownPath));
}

ZipReader::Stream::~Stream()
{
    zip_fclose(m_file);
}

std::int64_t ZipReader::Stream::read(char *buffer, std::int64_t capacity)
{
    const zip_int64_t count = zip_fread(m_file, buffer, zip_uint64_t(capacity));
    if (count < 0)
        throw readFailure(m_path);
    return count;
}

} // namespace orv
