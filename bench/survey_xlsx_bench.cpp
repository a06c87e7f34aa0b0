// Reading survey questions from a 5,000-row workbook, beside a bare pass that only opens
// the same two entries with libzip and walks their XML with QXmlStreamReader.
// Target: the import takes at most twice the bare pass ("ratio" <= 2).
// Measured (RelWithDebInfo, 10 iterations, shared 8-core machine): bare 101.8 ms, import
// 135.0 ms, ratio 1.33 (best runs 1.35).

#include "bench_support.h"

#include "core/utils/survey_xlsx_import.h"
#include "side_by_side.h"
#include "support/xlsx_workbook.h"
#include "xlsx_bare_pass.h"

#include <QCoreApplication>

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

void SurveyXlsxImport5000Rows(benchmark::State &state)
{
    const QByteArray bytes = workbook();
    orv::bench::SideBySide sides;
    for (auto _ : state) {
        sides.time("bare", [&] { benchmark::DoNotOptimize(orv::bench::bareXlsxPass(bytes)); });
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
    return orv::bench::runWithCoreApplication(argc, argv);
}
