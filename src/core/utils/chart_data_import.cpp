#include "core/utils/chart_data_import.h"

#include "core/errors/app_exceptions.h"
#include "core/utils/xlsx_reader.h"

#include <QRegularExpression>
#include <QtConcurrent/QtConcurrent>

#include <cmath>

namespace orv::ChartDataImport {

namespace {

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

std::optional<ChartDataRow> pair(const QString &labelText, const QString &valueText)
{
    const QString label = trimText(labelText);
    if (label.isEmpty())
        return std::nullopt;
    const std::optional<double> value = parseValue(valueText);
    if (!value)
        return std::nullopt;
    return ChartDataRow{label, *value};
}

} // namespace

QString trimText(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isTrimmed(text.at(start).unicode()))
        ++start;
    while (end > start && isTrimmed(text.at(end - 1).unicode()))
        --end;
    return text.mid(start, end - start);
}

std::optional<double> parseDecimal(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("\\A[+-]?(?:[0-9]+(?:\\.[0-9]+)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?\\z"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> parseValue(const QString &text)
{
    QString cleaned = trimText(text);
    cleaned.remove(u',');
    return parseDecimal(cleaned);
}

QList<ChartDataRow> parseCsvText(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\t，]"));
    QList<ChartDataRow> rows;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = trimText(line.toString());
        if (trimmed.isEmpty())
            continue;
        const QStringList cells = trimmed.split(separators);
        if (cells.size() < 2)
            continue;
        if (const std::optional<ChartDataRow> row = pair(cells.at(0), cells.at(1)))
            rows << *row;
    }
    return rows;
}

QList<ChartDataRow> parseXlsxBytes(const QByteArray &bytes)
{
    QList<ChartDataRow> rows;
    for (const XlsxRow &row : XlsxReader::readRowsChecked(bytes, true)) {
        // By position: the first two cells the row holds, whatever their columns.
        if (row.cells.size() < 2)
            continue;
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
    if (path.toLower().endsWith(QStringLiteral(".xlsx")))
        return parseXlsxBytes(bytes);
    return parseCsvText(QString::fromUtf8(bytes));
}

QFuture<ChartDataImportResult> importChartDataFromFile(const QString &path)
{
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
