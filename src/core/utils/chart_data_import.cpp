/*
 * Reads label and number pairs for charts from separator-split text or from the rows of a
 * workbook. Both parsers pass each candidate pair through `pair`, which trims the label and reads
 * the value through `parseValue`: trim, drop every comma, check the strict grammar in
 * `matchesNumber`, then convert with `std::from_chars`. A row is kept only when its label is not
 * empty and its value is finite; any other row is skipped quietly. `importFile` picks the parser
 * by the file name's extension, and `importChartDataFromFile` runs it on Qt's global thread pool,
 * turning an exception into error text.
 */
#include "core/utils/chart_data_import.h"

#include "core/errors/app_exceptions.h"
#include "core/utils/xlsx_reader.h"

#include <QVarLengthArray>
#include <QtConcurrent/QtConcurrent>

#include <charconv>

#include <cmath>

namespace orv::ChartDataImport {

namespace {

// The characters `trimmedView` strips from both ends: ASCII tab through carriage return, space,
// U+0085, U+00A0, the space separators U+2000..U+200A and the others listed, the line and
// paragraph separators, and the byte-order mark U+FEFF.
bool isTrimmed(char16_t ch)
{
    switch (ch) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0:
    case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
        return true;
    default:
        return ch >= 0x2000 && ch <= 0x200A;
    }
}

// Moves indexes inward from both ends without copying; text made only of these characters gives an
// empty view, because start meets end.
QStringView trimmedView(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isTrimmed(text.at(start).unicode()))
        ++start;
    while (end > start && isTrimmed(text.at(end - 1).unicode()))
        --end;
    return text.sliced(start, end - start);
}

bool isDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

// Whether the whole text follows the number grammar (checked by hand: this runs per cell).
bool matchesNumber(QStringView text)
{
    qsizetype at = 0;
    const qsizetype size = text.size();
    const auto digits = [&] {
        const qsizetype from = at;
        while (at < size && isDigit(text.at(at)))
            ++at;
        return at > from;
    };
    // Trace: "-.5e+3" passes (a sign, no whole digits, then a point, "5", and an exponent with a
    // sign and "3"); "5." fails because a point needs digits after it; "." and "+" fail because
    // neither part has digits.
    if (at < size && (text.at(at) == u'+' || text.at(at) == u'-'))
        ++at;
    const bool whole = digits();
    if (at < size && text.at(at) == u'.') {
        ++at;
        if (!digits())
            return false;
    } else if (!whole) {
        return false;
    }
    if (at < size && (text.at(at) == u'e' || text.at(at) == u'E')) {
        ++at;
        if (at < size && (text.at(at) == u'+' || text.at(at) == u'-'))
            ++at;
        if (!digits())
            return false;
    }
    // Any trailing character, such as the "px" of "12px", leaves `at` short of `size` and rejects
    // the text.
    return at == size;
}

// A blank label or an unreadable value drops just this pair instead of failing the import.
std::optional<ChartDataRow> pair(QStringView labelText, QStringView valueText)
{
    const QStringView label = trimmedView(labelText);
    if (label.isEmpty())
        return std::nullopt;
    const std::optional<double> value = parseValue(valueText);
    if (!value)
        return std::nullopt;
    return ChartDataRow{label.toString(), *value};
}

bool isSeparator(QChar ch)
{
    // U+FF0C is the full-width comma, so text typed with a CJK input method still splits.
    return ch == u',' || ch == u';' || ch == u'\t' || ch == u'\uFF0C';
}

} // namespace

QString trimText(const QString &text)
{
    return trimmedView(text).toString();
}

std::optional<double> parseDecimal(const QString &text)
{
    return parseDecimal(QStringView(text));
}

std::optional<double> parseDecimal(QStringView text)
{
    if (!matchesNumber(text))
        return std::nullopt;
    // The grammar admits ASCII only: read it as Latin-1 bytes (on the stack when short).
    QVarLengthArray<char, 64> ascii(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        ascii[i] = char(text.at(i).unicode());
    // `from_chars` takes no leading '+', so it is skipped; the grammar demands at least one digit,
    // so `ascii[0]` exists.
    const char *begin = ascii.data() + (ascii[0] == '+' ? 1 : 0);
    double value = 0;
    const auto [end, error] = std::from_chars(begin, ascii.data() + ascii.size(), value);
    // An overflowing exponent makes `from_chars` report an error, and `isfinite` rejects any
    // infinite value that remains, so "1e999" gives none.
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> parseValue(QStringView text)
{
    const QStringView trimmed = trimmedView(text);
    // Commas are removed only when present, so the usual case reads the view without a copy.
    // "1,234.5" becomes "1234.5", and "1,2" also becomes 12.
    if (!trimmed.contains(u','))
        return parseDecimal(trimmed);
    QString cleaned = trimmed.toString();
    cleaned.remove(u',');
    return parseDecimal(QStringView(cleaned));
}

QList<ChartDataRow> parseCsvText(const QString &text)
{
    QList<ChartDataRow> rows;
    const QStringView all(text);
    // With `<=` the piece after the last newline is visited even when it is empty. For "a,1\n" the
    // loop reads "a,1", then one empty piece that is skipped, then ends.
    for (qsizetype start = 0; start <= all.size();) {
        qsizetype end = all.indexOf(u'\n', start);
        if (end < 0)
            end = all.size();
        QStringView line = all.sliced(start, end - start);
        start = end + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        line = trimmedView(line);
        if (line.isEmpty())
            continue;
        // The first two cells; a line with fewer is skipped.
        qsizetype first = 0;
        while (first < line.size() && !isSeparator(line.at(first)))
            ++first;
        // A line with no separator has no second cell.
        if (first == line.size())
            continue;
        qsizetype second = first + 1;
        while (second < line.size() && !isSeparator(line.at(second)))
            ++second;
        // The value runs only to the next separator, so later cells are ignored: "Q1;12;note"
        // gives ("Q1", 12). In a comma-split line, "Q1,1,234" gives ("Q1", 1).
        if (const std::optional<ChartDataRow> row = pair(line.first(first), line.sliced(first + 1, second - first - 1)))
            rows << *row;
    }
    return rows;
}

QList<ChartDataRow> parseXlsxBytes(const QByteArray &bytes)
{
    QList<ChartDataRow> rows;
    // A broken workbook throws out of this call and so out of the whole import.
    for (const XlsxRow &row : XlsxReader::readRowsChecked(bytes, true)) {
        // By position: the first two cells the row holds, whatever their columns.
        if (row.cells.size() < 2)
            continue;
        // The first two entries the row holds are taken, whatever their column keys.
        auto cell = row.cells.begin();
        const QString &label = cell->second;
        const QString &value = (++cell)->second;
        if (const std::optional<ChartDataRow> pairRow = pair(label, value))
            rows << *pairRow;
    }
    return rows;
}

QList<ChartDataRow> importFile(const QString &path)
{
    const QByteArray bytes = XlsxReader::readFile(path);
    // Only the extension picks the reader: any file named ".xlsx" goes to the workbook parser, and
    // anything else is decoded as UTF-8 text.
    if (path.toLower().endsWith(QStringLiteral(".xlsx")))
        return parseXlsxBytes(bytes);
    return parseCsvText(QString::fromUtf8(bytes));
}

QFuture<ChartDataImportResult> importChartDataFromFile(const QString &path)
{
    // The path is captured by value, so the task owns its copy. The future always carries either
    // rows or error text, never an exception.
    return QtConcurrent::run([path] {
        ChartDataImportResult result;
        try {
            result.rows = importFile(path);
        } catch (const std::exception &error) {
            result.error = QString::fromUtf8(error.what());
        } catch (...) {
            result.error = QStringLiteral("未知错误");
        }
        return result;
    });
}

} // namespace orv::ChartDataImport
