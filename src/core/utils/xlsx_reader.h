#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace orv {

// One worksheet row: the cells that the file holds, by column index from 0 (column A).
// Held sparse, so a lone cell far to the right costs one entry, not a row of blanks.
struct XlsxRow
{
    std::map<int, QString> cells;

    // The cell's text; "" for a column without a cell.
    QString cell(int column) const;
    // The highest column index + 1; 0 for a row without cells.
    int length() const { return cells.empty() ? 0 : cells.rbegin()->first + 1; }
};

using XlsxRows = std::vector<XlsxRow>;

// Reads the first worksheet of an .xlsx file from its bytes: only xl/sharedStrings.xml and
// xl/worksheets/sheet1.xml are opened, both strict UTF-8 read with QXmlStreamReader (which
// resolves no external entity). Never fails: a file that cannot be read gives no rows.
class XlsxReader
{
public:
    // Files and entries larger than this are not read (an entry counts as broken).
    static constexpr qint64 kMaxBytes = qint64(64) * 1024 * 1024;
    // Column XFD, the last one a spreadsheet has; cells right of it are ignored.
    static constexpr int kMaxColumn = 16383;

    // Every `row` element of the sheet in document order, rows without cells included.
    static XlsxRows readRows(const QByteArray &bytes);
    // The same, but a broken file is an error: throws FileOperationException for bytes that
    // are no zip archive, an entry over the limit, damaged or not UTF-8, or malformed XML
    // (strict: in the shared strings too; else they are then left out). A workbook without
    // sheet1 gives no rows.
    static XlsxRows readRowsChecked(const QByteArray &bytes, bool strict);
    // The bytes of a workbook file; throws FileOperationException "读取文件失败：<path>"
    // when it cannot be read or is larger than the limit.
    static QByteArray readFile(const QString &path);
    // The same on a worker thread.
    static QFuture<XlsxRows> readRowsAsync(const QByteArray &bytes);

    // The column of a reference such as "B7" (A = 0), -1 when it does not begin with a capital
    // letter, and -2 when its letters lie beyond kMaxColumn.
    static int columnIndex(const QString &reference);
    // The shared string table of the archive's bytes; empty when absent or unreadable.
    static QStringList sharedStrings(const QByteArray &bytes);
};

} // namespace orv
