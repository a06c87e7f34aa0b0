/*
 * Reads the first worksheet of an .xlsx archive into sparse rows. readRowsChecked opens the
 * archive from bytes with ZipReader, and entryText inflates the sheet and shared-string entries
 * under the size cap and decodes them as strict UTF-8. parseSharedStrings builds the index table
 * first; then a streaming pass over the sheet assigns each cell a column through columnIndex, and
 * cellText resolves shared-string indices. Failures are thrown as FileOperationException, while
 * readRows and sharedStrings turn them into empty results. The parsers count depth by hand because
 * elementText and cellText consume the end tags of what they read.
 */
#include "core/utils/xlsx_reader.h"

#include "core/errors/app_exceptions.h"
#include "core/utils/zip_reader.h"

#include <QFile>

#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QtConcurrent/QtConcurrent>

#include <optional>

namespace orv {

namespace {

// Only these two entries are ever opened: the shared string table and the first worksheet.
const QString kSharedStringsEntry = QStringLiteral("xl/sharedStrings.xml");
const QString kSheetEntry = QStringLiteral("xl/worksheets/sheet1.xml");

// The entry's text, or none when the archive has no such entry. Throws
// FileOperationException "读取文件失败：<entry>" when it is larger than the limit (declared
// or counted while inflating), damaged or not valid UTF-8.
std::optional<QString> entryText(const ZipReader &zip, const QString &name)
{
    // Returns at the first entry with this name that is not a folder, so a later entry with the
    // same name is never read.
    for (const ZipEntry &entry : zip.entries()) {
        if (entry.name != name || entry.isDirectory)
            continue;
        const QString failure = QStringLiteral("读取文件失败：") + name;
        // The declared size is checked first, so an oversized entry fails before anything is
        // inflated.
        if (entry.size > XlsxReader::kMaxBytes)
            throw FileOperationException(failure);
        QByteArray bytes;
        try {
            const std::unique_ptr<ZipReader::Stream> stream = zip.open(entry);
            // The reservation uses the declared size, at most kMaxBytes here, while the loop below
            // still counts the real bytes.
            bytes.reserve(qsizetype(entry.size));
            char buffer[64 * 1024];
            for (;;) {
                const std::int64_t count = stream->read(buffer, sizeof buffer);
                if (count == 0)
                    break;
                // Counted per chunk because the inflated data can exceed the declared size; bytes
                // never grows past kMaxBytes whatever the directory claims.
                if (bytes.size() + count > XlsxReader::kMaxBytes)
                    throw FileOperationException(failure);
                bytes.append(buffer, qsizetype(count));
            }
        } catch (...) {
            // Any failure of the archive layer, its own exceptions included, becomes the one
            // message naming this entry.
            throw FileOperationException(failure);
        }
        QStringDecoder decoder(QStringConverter::Utf8);
        QString text = decoder.decode(bytes);
        // hasError is checked so a bad byte sequence fails the entry instead of being decoded into
        // replacement characters.
        if (decoder.hasError())
            throw FileOperationException(failure);
        return text;
    }
    // A missing entry is not an error: callers treat it as an empty table or an empty sheet.
    return std::nullopt;
}

void throwOnXmlError(const QXmlStreamReader &xml, const QString &entry)
{
    if (xml.hasError())
        throw FileOperationException(QStringLiteral("解析表格失败：%1：%2").arg(entry, xml.errorString()));
}

// The concatenated text inside the element the reader stands on, up to its end.
QString elementText(QXmlStreamReader &xml)
{
    // For <t>a<x>b</x></t> this gives "ab"; the reader is left on the element's end tag, which
    // callers must account for in their depth.
    return xml.readElementText(QXmlStreamReader::IncludeChildElements);
}

QStringList parseSharedStrings(const ZipReader &zip)
{
    const std::optional<QString> text = entryText(zip, kSharedStringsEntry);
    if (!text)
        return {};
    QStringList table;
    QXmlStreamReader xml(*text);
    // Inside an `si`: the texts of its `t` elements so far; none outside.
    std::optional<QString> entry;
    // siDepth records the depth of the open si so only its own end closes it; an si nested inside
    // another is not started, because entry is already set.
    int siDepth = 0;
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QStringView name = xml.name();
            if (name == u"si" && !entry) {
                entry = QString();
                siDepth = depth;
            } else if (name == u"t" && entry) {
                *entry += elementText(xml);
                --depth; // readElementText consumed the end element
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Each top-level si adds exactly one slot, even with no t inside, so the sheet's
            // shared-string indices line up with table positions.
            if (entry && depth == siDepth && xml.name() == u"si") {
                table << *entry;
                entry.reset();
            }
            --depth;
        }
    }
    // Checked after the loop because atEnd also turns true on a parse error.
    throwOnXmlError(xml, kSharedStringsEntry);
    return table;
}

// Reads the `c` element the reader stands on, up to its end.
QString cellText(QXmlStreamReader &xml, const QStringList &shared)
{
    // t="s" marks the value as an index into the shared table; other cell types keep their value
    // text.
    const bool sharedString = xml.attributes().value(QStringLiteral("t")) == u"s";
    std::optional<QString> value;
    QString inlineText;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            break; // the end of the cell: children are read whole below
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"v") {
            const QString text = elementText(xml).trimmed();
            // Only the first v counts.
            if (!value)
                value = text;
        } else if (xml.name() == u"is") {
            // Every t child of is is joined, so rich-text runs become one text.
            while (xml.readNextStartElement()) {
                if (xml.name() == u"t")
                    inlineText += elementText(xml);
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    if (value) {
        if (!sharedString)
            return *value;
        bool ok = false;
        const qlonglong index = value->toLongLong(&ok);
        // Example: t="s" with <v>3</v> returns shared[3]; a non-number, a negative index or one at
        // or past the table size gives an empty cell.
        if (!ok || index < 0 || index >= shared.size())
            return {};
        return shared.at(qsizetype(index));
    }
    // Without v the inline text is used, which is empty for a cell with neither.
    return inlineText;
}

} // namespace

QString XlsxRow::cell(int column) const
{
    const auto found = cells.find(column);
    return found == cells.end() ? QString() : found->second;
}

int XlsxReader::columnIndex(const QString &reference)
{
    // Base 26 with A = 1: "B7" reads B = 2 and stops at 7, giving column 1; "XFD" gives 24*26+6 =
    // 630, then 630*26+4 = 16384, so column 16383.
    qint64 number = 0;
    int letters = 0;
    for (const QChar ch : reference) {
        if (ch < QLatin1Char('A') || ch > QLatin1Char('Z'))
            break;
        ++letters;
        number = number * 26 + (ch.unicode() - 'A' + 1);
        // Checked after every letter, so a long run of letters returns -2 before number can
        // overflow; "XFE" gives 16385 - 1 > 16383.
        if (number - 1 > kMaxColumn)
            return -2;
    }
    // Lowercase letters or no leading letter give -1.
    return letters == 0 ? -1 : int(number - 1);
}

QStringList XlsxReader::sharedStrings(const QByteArray &bytes)
{
    // The size is tested before the archive is opened, so an oversized file is not parsed at all.
    if (bytes.size() > kMaxBytes)
        return {};
    try {
        return parseSharedStrings(*ZipReader::fromBytes(bytes, QStringLiteral("xlsx")));
    } catch (...) {
        return {};
    }
}

XlsxRows XlsxReader::readRows(const QByteArray &bytes)
{
    try {
        // Lenient, so a damaged shared string table is dropped instead of failing the read.
        return readRowsChecked(bytes, false);
    } catch (...) {
        return {};
    }
}

XlsxRows XlsxReader::readRowsChecked(const QByteArray &bytes, bool strict)
{
    // Empty bytes are refused here, before libzip sees them.
    if (bytes.isEmpty() || bytes.size() > kMaxBytes)
        throw FileOperationException(QStringLiteral("读取压缩包失败：xlsx"));
    const std::unique_ptr<ZipReader> zip = ZipReader::fromBytes(bytes, QStringLiteral("xlsx"));
    const std::optional<QString> sheet = entryText(*zip, kSheetEntry);
    if (!sheet)
        return {};
    QStringList shared;
    try {
        shared = parseSharedStrings(*zip);
    } catch (...) {
        // The lenient read goes on without the table: its cells then read as empty.
        if (strict)
            throw;
    }

    XlsxRows rows;
    QXmlStreamReader xml(*sheet);
    // The depth of the row being filled; its `c` children are one level below.
    int depth = 0;
    // rowDepth is -1 outside a row, so a c that is not a direct child of a row is ignored, and a c
    // after a row's end cannot join it.
    int rowDepth = -1;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (depth == rowDepth)
                rowDepth = -1;
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const QStringView name = xml.name();
        if (name == u"row") {
            // Every row element gets an entry, empty ones too, so vector positions follow document
            // order, not the rows' r numbers.
            rows.emplace_back();
            rowDepth = depth;
        } else if (name == u"c" && rowDepth >= 0 && depth == rowDepth + 1) {
            XlsxRow &row = rows.back();
            const QXmlStreamAttributes attributes = xml.attributes();
            // A cell without r takes the number of cells already stored; in a row where no cell
            // has r, the cells fill columns 0, 1, 2 in order.
            int column = int(row.cells.size());
            if (attributes.hasAttribute(QStringLiteral("r")))
                column = columnIndex(attributes.value(QStringLiteral("r")).toString());
            QString text = cellText(xml, shared);
            --depth; // cellText consumed the end element
            // columnIndex gives -1 or -2 for references it cannot place, and those cells are
            // dropped.
            if (column >= 0 && column <= kMaxColumn)
                row.cells[column] = std::move(text);
        }
    }
    throwOnXmlError(xml, kSheetEntry);
    return rows;
}

QByteArray XlsxReader::readFile(const QString &path)
{
    const QString failure = QStringLiteral("读取文件失败：") + path;
    QFile file(path);
    // Checks the size on disk first, then reads one byte past the limit, so a file that grew after
    // the check is still caught.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxBytes)
        throw FileOperationException(failure);
    QByteArray bytes = file.read(kMaxBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxBytes)
        throw FileOperationException(failure);
    return bytes;
}

QFuture<XlsxRows> XlsxReader::readRowsAsync(const QByteArray &bytes)
{
    // The lambda holds its own QByteArray, so the caller may drop or change theirs while the read
    // runs.
    return QtConcurrent::run([bytes] { return readRows(bytes); });
}

} // namespace orv
