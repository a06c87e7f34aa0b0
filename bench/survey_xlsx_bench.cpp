// Reading survey questions from a 5,000-row workbook, beside a bare pass that only opens
// the same two entries with libzip and walks their XML with QXmlStreamReader.
// Target: the import takes at most twice the bare pass ("ratio" <= 2).

#include "core/utils/survey_xlsx_import.h"
#include "side_by_side.h"
#include "support/xlsx_workbook.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

#include <zip.h>

namespace {

QByteArray workbook()
{
    QList<QStringList> rows{{"序号", "题型", "题目", "A", "B", "C", "D", "答案", "解析", "必答"}};
    const QStringList types{"单选题", "多选题", "判断题", "文字题"};
    for (int i = 1; i <= 5000; ++i) {
        rows << QStringList{QString::number(i), types[i % 4], QStringLiteral("第 %1 题：下列说法哪一项正确？").arg(i),
                            QStringLiteral("选项甲 %1").arg(i), QStringLiteral("选项乙"), QStringLiteral("选项丙"),
                            QStringLiteral("选项丁"), i % 4 == 1 ? "a, c" : "B", QStringLiteral("解析 %1").arg(i),
                            i % 3 ? "是" : "否"};
    }
    return orv::test::xlsxFromRows(rows);
}

// Reads one entry whole and counts its XML elements.
qint64 walkEntry(zip_t *archive, const char *name)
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

qint64 barePass(const QByteArray &bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t *archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    const qint64 elements = walkEntry(archive, "xl/sharedStrings.xml") + walkEntry(archive, "xl/worksheets/sheet1.xml");
    zip_discard(archive);
    return elements;
}

void SurveyXlsxImport5000Rows(benchmark::State &state)
{
    const QByteArray bytes = workbook();
    orv::bench::SideBySide sides;
    for (auto _ : state) {
        sides.time("bare", [&] { benchmark::DoNotOptimize(barePass(bytes)); });
        sides.time("import", [&] {
            const QList<orv::SurveyQuestion> questions = orv::SurveyXlsxImport::parseSurveyQuestionsFromXlsxBytes(bytes);
            if (questions.size() != 5000)
                state.SkipWithError("the workbook gave another number of questions");
            benchmark::DoNotOptimize(questions);
        });
    }
    sides.report(state, "import", {"bare"});
}
BENCHMARK(SurveyXlsxImport5000Rows)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
