/*
 * Produces .xlsx bytes for tests by writing a minimal zip through ZipWriter into a temporary
 * folder and reading the file back.
 */
#include "support/xlsx_workbook.h"

#include "core/utils/zip_writer.h"

#include <QFile>
#include <QTemporaryDir>

namespace orv::test {

QByteArray xlsxBytes(const QByteArray &sheetXml, const std::optional<QByteArray> &sharedXml)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    {
        ZipWriter writer(path);
        // The content-type and workbook parts are placeholders; only the sheet and the optional
        // shared strings carry data.
        writer.addBytes(QStringLiteral("[Content_Types].xml"), "<Types/>", true);
        writer.addBytes(QStringLiteral("xl/workbook.xml"), "<workbook/>", true);
        if (sharedXml)
            writer.addBytes(QStringLiteral("xl/sharedStrings.xml"), *sharedXml, true);
        writer.addBytes(QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml, true);
        writer.close();
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QByteArray xlsxFromRows(const QList<QStringList> &rows)
{
    QByteArray shared = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst>";
    QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet><sheetData>";
    // index counts the non-empty cells across the whole sheet, in the same order their texts are
    // appended to the shared table, so each cell's value is its string's position.
    int index = 0;
    for (int r = 0; r < rows.size(); ++r) {
        sheet += "<row r=\"" + QByteArray::number(r + 1) + "\">";
        for (int c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c].isEmpty())
                continue;
            // The column letter comes from the column index and the row number from r + 1: row 0,
            // column 1 gives B1.
            const QByteArray ref = QByteArray(1, char('A' + c)) + QByteArray::number(r + 1);
            sheet += "<c r=\"" + ref + "\" t=\"s\"><v>" + QByteArray::number(index++) + "</v></c>";
            // The text is escaped for XML, and xml:space="preserve" keeps its leading and trailing
            // spaces.
            shared += "<si><t xml:space=\"preserve\">" + rows[r][c].toHtmlEscaped().toUtf8() + "</t></si>";
        }
        sheet += "</row>";
    }
    return xlsxBytes(sheet + "</sheetData></worksheet>", shared + "</sst>");
}

} // namespace orv::test
