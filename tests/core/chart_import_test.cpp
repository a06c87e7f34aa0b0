// Chart data from CSV text and .xlsx workbooks, and the one number reading the chart and
// hotspot editors share.

#include "core/utils/chart_data_import.h"
#include "show_package_test_zip.h"
#include "support/xlsx_workbook.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace orv {
namespace {

using namespace ChartDataImport;
using test::xlsxBytes;

// Wraps row XML in the smallest worksheet document the tests need.
QByteArray sheetXml(const QByteArray &rows)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}

// Builds the expected rows from UTF-8 label and value pairs.
QList<ChartDataRow> rowsOf(std::initializer_list<std::pair<const char *, double>> pairs)
{
    QList<ChartDataRow> rows;
    for (const auto &[label, value] : pairs)
        rows << ChartDataRow{QString::fromUtf8(label), value};
    return rows;
}

TEST(ChartImport, NumberGrammarIsAsciiAndFinite)
{
    // Signs, a leading dot and exponents pass; a trailing dot, commas, hex, Unicode minus,
    // fullwidth digits, surrounding spaces, non-finite words and values that overflow a double,
    // such as 1e999, all give no number.
    const std::vector<std::pair<const char *, std::optional<double>>> cases{
        {"88", 88},      {"-12.5", -12.5}, {"+3", 3},     {".5", 0.5},      {"1e3", 1000}, {"2.5E-2", 0.025},
        {"1e999", {}},   {"nan", {}},      {"NaN", {}},   {"inf", {}},      {"abc", {}},   {"", {}},
        {"1.", {}},      {"1,5", {}},      {"0x10", {}},  {"\u22125", {}},  {"１２", {}},  {" 5", {}},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(parseDecimal(QString::fromUtf8(text)), expected) << text;
    // Unlike parseDecimal, parseValue trims and drops thousands commas, so " 1,234.5 " reads as
    // 1234.5; trimText also strips the BOM and ideographic and no-break spaces.
    EXPECT_EQ(parseValue(QStringLiteral(" 1,234.5 ")), 1234.5);
    EXPECT_EQ(trimText(QStringLiteral("\uFEFF\u3000 一月\u00A0\t")), QStringLiteral("一月"));
}

TEST(ChartImport, CsvLinesWithEverySeparatorAndLineEnd)
{
    const QList<ChartDataRow> four = rowsOf({{"一月", 120}, {"二月", 95.5}, {"三月", 80}, {"四月", 60}});
    for (const char *end : {"\n", "\r\n"}) {
        // The header 标签,数值 yields no row because its value is not a number; comma, semicolon, TAB
        // and fullwidth comma all separate, and empty or blank lines are skipped.
        const QString text = QStringLiteral("标签,数值%1一月,120%1%1二月;95.5%1   %1三月\t80%1四月，60%1")
                                 .arg(QString::fromLatin1(end));
        EXPECT_EQ(parseCsvText(text), four) << (end[0] == '\r' ? "CRLF" : "LF");
    }
    EXPECT_EQ(parseCsvText(QStringLiteral("\uFEFF一月,1\n")), rowsOf({{"一月", 1}}));
    // Only the first two fields count, so a thousands comma in CSV cuts the value to 1; quotes
    // stay part of the label.
    EXPECT_EQ(parseCsvText(QStringLiteral("一月,1,234")), rowsOf({{"一月", 1}}));
    EXPECT_EQ(parseCsvText(QStringLiteral("\"一月\",5")), rowsOf({{"\"一月\"", 5}}));
    // A lone carriage return ends no line, non-finite values and single cells drop out.
    EXPECT_EQ(parseCsvText(QStringLiteral("a,1\rb,2\nc,1e999\nd,nan\ne\n,3")), QList<ChartDataRow>());
}

TEST(ChartImport, WorkbookCellsByPositionWithSharedStrings)
{
    const QByteArray shared = "<sst><si><t>一月</t></si><si><r><t>1,</t></r><r><t>234</t></r></si></sst>";
    // Row 1 takes shared strings 0 and 1, the second joined from its runs into 1,234 and read as
    // 1234; row 2 turns the number 2024 into a label; row 3 has no A cell, yet B3 and C3 give the
    // pair; row 4 points past the shared strings, row 5 has one cell and row 6 a non-finite value,
    // so those three drop.
    const QByteArray sheet = sheetXml(
        "<row><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
        "<row><c r=\"A2\"><v>2024</v></c><c r=\"B2\"><v> 7 </v></c></row>"
        "<row><c r=\"B3\" t=\"inlineStr\"><is><t>三月</t></is></c><c r=\"C3\"><v>3.5</v></c></row>"
        "<row><c r=\"A4\" t=\"s\"><v>9</v></c><c r=\"B4\"><v>4</v></c></row>"
        "<row><c r=\"A5\"><v>五月</v></c></row>"
        "<row><c r=\"A6\"><v>六月</v></c><c r=\"B6\"><v>1e999</v></c></row>");
    EXPECT_EQ(parseXlsxBytes(xlsxBytes(sheet, shared)), rowsOf({{"一月", 1234}, {"2024", 7}, {"三月", 3.5}}));
    QByteArray otherSheet = xlsxBytes(sheet, shared);
    // Renaming the worksheet entry yields no rows rather than an error.
    otherSheet.replace("sheet1.xml", "sheet9.xml");
    EXPECT_TRUE(parseXlsxBytes(otherSheet).isEmpty());
}

TEST(ChartImport, BrokenWorkbooksAreErrors)
{
    const QByteArray good = sheetXml("<row><c r=\"A1\"><v>a</v></c><c r=\"B1\"><v>1</v></c></row>");
    QByteArray bigSheet = good;
    // 65 MiB of padding makes the sheet inflate past the reader's limit.
    bigSheet.insert(bigSheet.indexOf("</worksheet>"), QByteArray(65 * 1024 * 1024, ' '));
    // Each entry must throw; the 1 GiB one only declares that uncompressed size in its zip entry
    // while holding the small good sheet.
    const std::vector<std::pair<const char *, QByteArray>> files{
        {"not a zip", QByteArray("一月,120\n")},
        {"malformed XML", xlsxBytes(sheetXml("<row><c><v>a</c></row>"))},
        {"malformed UTF-8", xlsxBytes(sheetXml("<row><c><v>\xff\xfe</v></c><c><v>1</v></c></row>"))},
        {"malformed shared strings", xlsxBytes(good, QByteArray("<sst><si><t>a</sst>"))},
        {"sheet declared 1 GiB", test::buildZip({{"xl/worksheets/sheet1.xml", good, true, std::int64_t(1) << 30}})},
        {"sheet inflating past the limit", xlsxBytes(bigSheet)},
    };
    for (const auto &[name, bytes] : files)
        EXPECT_THROW(parseXlsxBytes(bytes), std::exception) << name;
}

class ChartImportFile : public ::testing::Test
{
protected:
    // Writes the bytes to a file in the temporary directory and returns its path.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static ChartDataImportResult run(const QString &path)
    {
        // Blocks until the background import finishes and returns its single result.
        QFuture<ChartDataImportResult> future = importChartDataFromFile(path);
        future.waitForFinished();
        return future.result();
    }

    QTemporaryDir m_dir;
};

TEST_F(ChartImportFile, ReadsByExtensionOnAWorker)
{
    const QByteArray book = xlsxBytes(sheetXml("<row><c><v>一月</v></c><c><v>5</v></c></row>"));
    // The extension is matched regardless of case, so DATA.XLSX is read as a workbook.
    const ChartDataImportResult upper = run(write(QStringLiteral("DATA.XLSX"), book));
    EXPECT_FALSE(upper.error);
    EXPECT_EQ(upper.rows, rowsOf({{"一月", 5}}));
    // A workbook named .csv is text: no pair survives.
    EXPECT_TRUE(run(write(QStringLiteral("book.csv"), book)).rows.isEmpty());
    // Legacy-encoded labels become replacement characters; the numbers still import.
    const ChartDataImportResult gbk = run(write(QStringLiteral("gbk.csv"), QByteArray("\xd2\xbb\xd4\xc2,12\n")));
    ASSERT_EQ(gbk.rows.size(), 1);
    EXPECT_TRUE(gbk.rows[0].label.contains(QChar(0xFFFD)));
    EXPECT_EQ(gbk.rows[0].value, 12);

    const ChartDataImportResult notZip = run(write(QStringLiteral("bad.xlsx"), QByteArray("一月,1")));
    ASSERT_TRUE(notZip.error);
    EXPECT_TRUE(notZip.error->startsWith(QStringLiteral("FileOperationException: "))) << notZip.error->toStdString();
}

TEST_F(ChartImportFile, FilesOverTheLimitOrMissingFailWithTheirPath)
{
    const QString big = m_dir.filePath(QStringLiteral("big.xlsx"));
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte past 64 MiB is enough to be refused with the same read-failure message that a
    // missing file gives, naming the path.
    ASSERT_TRUE(file.resize(qint64(64) * 1024 * 1024 + 1)); // sparse: no 64 MiB written
    file.close();
    EXPECT_EQ(run(big).error, QStringLiteral("FileOperationException: 读取文件失败：") + big);
    const QString missing = m_dir.filePath(QStringLiteral("missing.csv"));
    EXPECT_EQ(run(missing).error, QStringLiteral("FileOperationException: 读取文件失败：") + missing);
}

} // namespace
} // namespace orv
