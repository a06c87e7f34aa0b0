#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

namespace orv {

// One imported pair of a chart's data.
struct ChartDataRow
{
    QString label; // never empty
    double value = 0;

    bool operator==(const ChartDataRow &) const = default;
};

// What a file import gives: the pairs in file order, or the failure's printed text.
struct ChartDataImportResult
{
    QList<ChartDataRow> rows;
    std::optional<QString> error;
};

// Chart data from a two-column file: a label and a number per line (CSV and the like) or
// per row of the first worksheet of an .xlsx workbook. Only reads.
namespace ChartDataImport {

// A decimal number: an optional ASCII sign, digits with an optional point and digits (or a
// point and digits), an optional exponent; none for anything else and for results that are
// not finite ("1e999"). The one reading of typed and imported chart values and positions.
std::optional<double> parseDecimal(const QString &text);
std::optional<double> parseDecimal(QStringView text);
// The text without leading and trailing Unicode white space and byte-order marks.
QString trimText(const QString &text);
// A typed or imported value: trimmed, every "," removed (thousands separators), then read.
std::optional<double> parseValue(QStringView text);

// One pair per line with a label and a number in its first two cells, split at "," ";"
// tab and "，"; other lines are skipped.
QList<ChartDataRow> parseCsvText(const QString &text);
// The pairs of xl/worksheets/sheet1.xml, the first two cells present in a row taken as
// label and value. Throws FileOperationException for a broken workbook.
QList<ChartDataRow> parseXlsxBytes(const QByteArray &bytes);
// Reads the file: a name ending in ".xlsx" (any case) as a workbook, anything else as
// UTF-8 text (malformed bytes replaced). Throws FileOperationException.
QList<ChartDataRow> importFile(const QString &path);
// `importFile` on a worker thread; a failure comes back as its printed text.
QFuture<ChartDataImportResult> importChartDataFromFile(const QString &path);

} // namespace ChartDataImport

} // namespace orv
