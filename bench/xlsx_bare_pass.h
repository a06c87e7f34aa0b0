#pragma once

// The reference pass of the workbook imports: libzip opens the shared strings and the first
// worksheet of the bytes, and QXmlStreamReader walks their XML without keeping anything.

#include <QByteArray>
#include <QXmlStreamReader>

#include <zip.h>

namespace orv::bench {

// Reads one entry whole and counts its XML elements.
inline qint64 walkXlsxEntry(zip_t *archive, const char *name)
{
    zip_file_t *file = zip_fopen(archive, name, 0);
    if (!file)
        return 0;
    QByteArray bytes;
    char buffer[64 * 1024];
    zip_int64_t count = 0;
    while ((count = zip_fread(file, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, qsizetype(count));
    zip_fclose(file);
    QXmlStreamReader xml(bytes);
    qint64 elements = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            ++elements;
    }
    return elements;
}

inline qint64 bareXlsxPass(const QByteArray &bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t *archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    const qint64 elements =
        walkXlsxEntry(archive, "xl/sharedStrings.xml") + walkXlsxEntry(archive, "xl/worksheets/sheet1.xml");
    zip_discard(archive);
    return elements;
}

} // namespace orv::bench
