/*
 * Builds zip archives byte by byte for tests and reads archives back through ZipReader. buildZip
 * writes each entry's local header and data into one Writer and the matching central-directory
 * record into a second, then appends that directory and an end record pointing at it. A declared
 * size at or above 0xFFFFFFFF switches an entry to the zip64 form.
 */
#include "show_package_test_zip.h"

#include "core/utils/zip_reader.h"
#include "support/test_helpers.h"

#include <QtEndian>

namespace orv::test {

namespace {

std::uint32_t crc32(const QByteArray &bytes)
{
    // Built once, on the first call, and reused. It is the reflected CRC-32 that zip headers
    // carry, so an empty input gives 0xFFFFFFFF ^ 0xFFFFFFFF = 0.
    static const auto table = [] {
        std::vector<std::uint32_t> t(256);
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ std::uint8_t(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Raw deflate: qCompress's zlib stream without its size prefix, header and checksum.
QByteArray deflateRaw(const QByteArray &bytes)
{
    const QByteArray zlib = qCompress(bytes, 9);
    // qCompress adds a 4-byte length and a 2-byte header in front and a 4-byte checksum at the
    // end: 6 bytes are skipped, 10 removed in all.
    return zlib.mid(6, zlib.size() - 10);
}

class Writer
{
public:
    void u16(std::uint16_t v) { append(qToLittleEndian(v)); }
    void u32(std::uint32_t v) { append(qToLittleEndian(v)); }
    void u64(std::uint64_t v) { append(qToLittleEndian(v)); }
    void bytes(const QByteArray &b) { m_out.append(b); }
    qsizetype size() const { return m_out.size(); }
    QByteArray take() { return std::move(m_out); }

private:
    template <class T>
    void append(T v) { m_out.append(reinterpret_cast<const char *>(&v), sizeof v); }
    QByteArray m_out;
};

} // namespace

QByteArray buildZip(const std::vector<RawZipEntry> &entries)
{
    Writer out;
    Writer central;
    for (const RawZipEntry &entry : entries) {
        const QByteArray data = entry.deflate ? deflateRaw(entry.content) : entry.content;
        // declaredSize lets the headers claim a size the content does not have, and only this
        // value decides zip64.
        const std::uint64_t size = entry.declaredSize < 0 ? entry.content.size() : entry.declaredSize;
        const bool zip64 = size >= 0xFFFFFFFFull;
        Writer extra;
        // Tag 1 and 16 data bytes: the uncompressed size, then the compressed size.
        if (zip64) {
            extra.u16(0x0001);
            extra.u16(16);
            extra.u64(size);
            extra.u64(data.size());
        }
        const QByteArray extraBytes = extra.take();
        // Taken before the local header is written, so the central record points at that header's
        // first byte.
        const auto offset = std::uint32_t(out.size());
        // Writes the fields that local and central headers share, from version needed through
        // extra length, so both carry the same CRC and sizes.
        const auto header = [&](Writer &w) {
            w.u16(zip64 ? 45 : 20);
            w.u16(0x0800); // UTF-8 name
            w.u16(entry.deflate ? 8 : 0);
            w.u16(0);      // time
            w.u16(0x5821); // date
            w.u32(crc32(entry.content));
            w.u32(zip64 ? 0xFFFFFFFFu : std::uint32_t(data.size()));
            w.u32(zip64 ? 0xFFFFFFFFu : std::uint32_t(size));
            w.u16(std::uint16_t(entry.name.size()));
            w.u16(std::uint16_t(extraBytes.size()));
        };
        out.u32(0x04034b50);
        header(out);
        out.bytes(entry.name);
        out.bytes(extraBytes);
        out.bytes(data);

        central.u32(0x02014b50);
        central.u16((3 << 8) | 63); // made by Unix
        header(central);
        central.u16(0); // comment
        central.u16(0); // disk
        central.u16(0); // internal attributes
        // External attributes carry the Unix mode in their upper 16 bits.
        central.u32(entry.unixMode << 16);
        central.u32(offset);
        central.bytes(entry.name);
        central.bytes(extraBytes);
    }
    const auto centralOffset = std::uint32_t(out.size());
    const QByteArray directory = central.take();
    out.bytes(directory);
    out.u32(0x06054b50);
    out.u16(0);
    out.u16(0);
    out.u16(std::uint16_t(entries.size()));
    out.u16(std::uint16_t(entries.size()));
    out.u32(std::uint32_t(directory.size()));
    out.u32(centralOffset);
    out.u16(0);
    return out.take();
}

bool writeZip(const QString &path, const std::vector<RawZipEntry> &entries)
{
    return writeBytes(path, buildZip(entries));
}

std::vector<ReadEntry> readZip(const QString &path)
{
    const ZipReader zip(path);
    std::vector<ReadEntry> result;
    for (const ZipEntry &entry : zip.entries()) {
        ReadEntry read{entry.name, {}, entry.compressedSize};
        const auto stream = zip.open(entry);
        char buffer[65536];
        // Appends chunks of up to 64 KiB until a read returns zero.
        while (const std::int64_t count = stream->read(buffer, sizeof buffer))
            read.content.append(buffer, count);
        result.push_back(std::move(read));
    }
    return result;
}

} // namespace orv::test
