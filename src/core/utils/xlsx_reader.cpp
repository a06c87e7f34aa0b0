#include "core/utils/xlsx_reader.h"

#include "core/utils/zip_reader.h"

#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QtConcurrent/QtConcurrent>

#include <optional>

namespace orv {

namespace {

const QString kSharedStringsEntry = QStringLiteral("xl/sharedStrings.xml");
const QString kSheetEntry = QStringLiteral("xl/worksheets/sheet1.xml");

// The entry's text, or none when it is missing, larger than the limit (declared or
// inflated), damaged or not valid UTF-8.
std::optional<QString> entryText(const ZipReader &zip, const QString &name)
{
    for (const ZipEntry &entry : zip.entries()) {
        if (entry.name != name || entry.isDirectory)
            continue;
        if (entry.size > XlsxReader::kMaxBytes)
            return std::nullopt;
        try {
            const std::unique_ptr<ZipReader::Stream> stream = zip.open(entry);
            QByteArray bytes;
            bytes.reserve(qsizetype(entry.size));
            char buffer[64 * 1024];
            for (;;) {
                const std::int64_t count = stream->read(buffer, sizeof buffer);
                if (count == 0)
                    break;
                if (bytes.size() + count > XlsxReader::kMaxBytes)
                    return std::nullopt;
                bytes.append(buffer, qsizetype(count));
            }
            QStringDecoder decoder(QStringConverter::Utf8);
            QString text = decoder.decode(bytes);
            if (decoder.hasError())
                return std::nullopt;
            return text;
        } catch (...) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The concatenated text inside the element the reader stands on, up to its end.
QString elementText(QXmlStreamReader &xml)
{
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
            if (entry && depth == siDepth && xml.name() == u"si") {
                table << *entry;
                entry.reset();
            }
            --depth;
        }
    }
    if (xml.hasError())
        return {};
    return table;
}

// Reads the `c` element the reader stands on, up to its end.
QString cellText(QXmlStreamReader &xml, const QStringList &shared)
{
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
            if (!value)
                value = text;
        } else if (xml.name() == u"is") {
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
        if (!ok || index < 0 || index >= shared.size())
            return {};
        return shared.at(qsizetype(index));
    }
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
    qint64 number = 0;
    int letters = 0;
    for (const QChar ch : reference) {
        if (ch < QLatin1Char('A') || ch > QLatin1Char('Z'))
            break;
        ++letters;
        number = number * 26 + (ch.unicode() - 'A' + 1);
        if (number - 1 > kMaxColumn)
            return -2;
    }
    return letters == 0 ? -1 : int(number - 1);
}

QStringList XlsxReader::sharedStrings(const QByteArray &bytes)
{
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
    if (bytes.isEmpty() || bytes.size() > kMaxBytes)
        return {};
    std::unique_ptr<ZipReader> zip;
    try {
        zip = ZipReader::fromBytes(bytes, QStringLiteral("xlsx"));
    } catch (...) {
        return {};
    }
    const std::optional<QString> sheet = entryText(*zip, kSheetEntry);
    if (!sheet)
        return {};
    const QStringList shared = parseSharedStrings(*zip);

    XlsxRows rows;
    QXmlStreamReader xml(*sheet);
    // The depth of the row being filled; its `c` children are one level below.
    int depth = 0;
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
            rows.emplace_back();
            rowDepth = depth;
        } else if (name == u"c" && rowDepth >= 0 && depth == rowDepth + 1) {
            XlsxRow &row = rows.back();
            const QXmlStreamAttributes attributes = xml.attributes();
            int column = int(row.cells.size());
            if (attributes.hasAttribute(QStringLiteral("r")))
                column = columnIndex(attributes.value(QStringLiteral("r")).toString());
            QString text = cellText(xml, shared);
            --depth; // cellText consumed the end element
            if (column >= 0 && column <= kMaxColumn)
                row.cells[column] = std::move(text);
        }
    }
    if (xml.hasError())
        return {};
    return rows;
}

QFuture<XlsxRows> XlsxReader::readRowsAsync(const QByteArray &bytes)
{
    return QtConcurrent::run([bytes] { return readRows(bytes); });
}

} // namespace orv
