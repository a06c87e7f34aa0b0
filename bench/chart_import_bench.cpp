// Importing chart data from a 100,000-row workbook and a 100,000-line CSV file, each beside
// a bare pass over the same bytes: for the workbook, libzip opening its two entries and
// QXmlStreamReader walking their XML; for the CSV, a UTF-8 decode and a line split.
// Target: the import takes at most twice the bare pass ("ratio" <= 2).

#include "bench_support.h"

#include "core/utils/chart_data_import.h"
#include "side_by_side.h"
#include "support/xlsx_workbook.h"
#include "xlsx_bare_pass.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kRows = 100000;

QByteArray workbook()
{
    QList<QStringList> rows{{"标签", "数值"}};
    for (int i = 1; i <= kRows; ++i)
        rows << QStringList{QStringLiteral("第 %1 月").arg(i), QString::number(i * 1.5)};
    return orv::test::xlsxFromRows(rows);
}

QByteArray csv()
{
    QByteArray text = "标签,数值\n";
    for (int i = 1; i <= kRows; ++i)
        text += QStringLiteral("第 %1 月,%2\n").arg(i).arg(i * 1.5).toUtf8();
    return text;
}

qint64 bareWorkbookPass(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return orv::bench::bareXlsxPass(file.readAll());
}

qint64 bareCsvPass(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll()).split(u'\n').size();
}

void run(benchmark::State &state, const QString &name, const QByteArray &bytes, qint64 (*bare)(const QString &))
{
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    out.close();
    orv::bench::SideBySide sides;
    for (auto _ : state) {
        sides.time("bare", [&] { benchmark::DoNotOptimize(bare(path)); });
        sides.time("import", [&] {
            const QList<orv::ChartDataRow> rows = orv::ChartDataImport::importFile(path);
            if (rows.size() != kRows)
                state.SkipWithError("the file gave another number of rows");
            benchmark::DoNotOptimize(rows);
        });
    }
    sides.report(state, "import", {"bare"});
}

void ChartImportWorkbook100kRows(benchmark::State &state)
{
    run(state, QStringLiteral("data.xlsx"), workbook(), bareWorkbookPass);
}
BENCHMARK(ChartImportWorkbook100kRows)->Unit(benchmark::kMillisecond)->Iterations(5);

void ChartImportCsv100kRows(benchmark::State &state)
{
    run(state, QStringLiteral("data.csv"), csv(), bareCsvPass);
}
BENCHMARK(ChartImportCsv100kRows)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return orv::bench::runWithCoreApplication(argc, argv);
}
