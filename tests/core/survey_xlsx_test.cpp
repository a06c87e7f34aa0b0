/*
 * Checks the survey import from spreadsheet bytes. xlsxFromRows and xlsxBytes build test
 * workbooks, XlsxReader::readRows turns sheet XML into rows of cells, detectLayout picks the title
 * and type columns from the first row, and parseSurveyQuestionsFromXlsxBytes turns the rows into
 * SurveyQuestion values. parseType, normalizeAnswer and isNo are also checked on their own against
 * tables of inputs. One test feeds damaged, oversized and hostile files and expects an empty list
 * rather than an error. The last test runs the same parse through parseAsync and waits on its
 * future.
 */
#include "core/utils/survey_xlsx_import.h"
#include "core/utils/xlsx_reader.h"
#include "show_package_test_zip.h"
#include "support/xlsx_workbook.h"

#include <gtest/gtest.h>

#include <QSet>

namespace orv {
namespace {

using namespace SurveyXlsxImport;
using test::xlsxBytes;
using test::xlsxFromRows;

// Wraps bare row markup in a minimal worksheet document, so each test writes only its row
// elements.
QByteArray sheetXml(const QByteArray &rows)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}

TEST(SurveyXlsx, HeaderRowPlacesTypeAndTitleColumns)
{
    // The first row is a header, so its words place the type in column 1 and the title in column
    // 2. The row with an empty title is expected to be dropped, which is why four data rows give
    // three questions.
    const QByteArray book = xlsxFromRows({
        {"序号", "题型", "题目", "A", "B", "C", "D", "答案", "解析", "必答"},
        {"1", "多选题", " 哪些是水果 ", "苹果", "", "香蕉", "白菜", "a, c", " 常识 ", "否"},
        {"2", "判断题", "地球是圆的", "x", "y", "", "", "对", "", ""},
        {"3", "单选题", "", "跳过这行", "", "", "", "", "", ""},
        {"4", "文字题", "谈谈感想", "不用", "", "", "", "hello world", "", "1"},
    });
    const QList<SurveyQuestion> questions = parseSurveyQuestionsFromXlsxBytes(book);
    ASSERT_EQ(questions.size(), 3);
    EXPECT_EQ(questions[0].title, "哪些是水果");
    EXPECT_EQ(questions[0].type, SurveyQuestionType::multiple);
    // The empty B cell is left out and the remaining options close up.
    EXPECT_EQ(questions[0].options, QStringList({"苹果", "香蕉", "白菜"}));
    // The answer letters are only upper-cased and joined with ';'. They are not moved to match the
    // closed-up options.
    EXPECT_EQ(questions[0].correctAnswer, "A;C");
    // Spaces around the title and the explanation are trimmed.
    EXPECT_EQ(questions[0].explanation, "常识");
    // A "no" word in the required column makes the question optional.
    EXPECT_FALSE(questions[0].required);
    EXPECT_EQ(questions[1].type, SurveyQuestionType::judge);
    // A judge question ignores its option cells (x, y) and gets the two fixed options instead.
    EXPECT_EQ(questions[1].options, QStringList({"正确", "错误"}));
    // A true word becomes letter A, the first of the fixed options.
    EXPECT_EQ(questions[1].correctAnswer, "A");
    // An empty required cell counts as required, because isNo("") is false.
    EXPECT_TRUE(questions[1].required);
    EXPECT_EQ(questions[2].type, SurveyQuestionType::text);
    EXPECT_TRUE(questions[2].options.isEmpty());
    // A text answer is upper-cased and loses its spaces: "hello world" becomes "HELLOWORLD".
    EXPECT_EQ(questions[2].correctAnswer, "HELLOWORLD");
    // The third question's id starts with its zero-based position in the result, 2, not with the 4
    // in its first column. Only this prefix is checked, plus the rule that all ids differ.
    EXPECT_TRUE(questions[2].id.startsWith("question-2-"));
    QSet<QString> ids;
    for (const SurveyQuestion &question : questions)
        ids.insert(question.id);
    EXPECT_EQ(ids.size(), 3);
}

TEST(SurveyXlsx, LayoutDetection)
{
    struct Case
    {
        QStringList firstRow;
        int titleColumn;
        int typeColumn;
        bool header;
    };
    // A header is recognised by its words regardless of case, but a trailing colon stops a cell
    // from matching. Without a header the defaults are type 0 and title 1. A number in the first
    // cell shifts both columns right by one. The last two cases differ only in the second cell,
    // and that moves the columns from 0/1 to 1/2.
    const std::vector<Case> cases{
        {{"Question", "TYPE"}, 0, 1, true},
        {{"题目:", "题型"}, 1, 0, false},      // a colon spoils the header word
        {{"序号", "题目", "答案"}, 1, 0, false}, // no type cell: no header
        {{"1", "单选", "标题"}, 2, 1, false},
        {{"单选题", "标题", "选项"}, 1, 0, false},
        {{"单选题", "写一段文字", "选项"}, 2, 1, false},
    };
    for (const Case &c : cases) {
        XlsxRow row;
        for (int i = 0; i < c.firstRow.size(); ++i)
            row.cells[i] = c.firstRow[i];
        const Layout layout = detectLayout(row);
        EXPECT_EQ(layout.titleColumn, c.titleColumn) << c.firstRow.join(',').toStdString();
        EXPECT_EQ(layout.typeColumn, c.typeColumn) << c.firstRow.join(',').toStdString();
        EXPECT_EQ(layout.hasHeader, c.header) << c.firstRow.join(',').toStdString();
    }

    // With no header the first row is itself a question. The gap in the options closes up, and "b"
    // becomes "B".
    const QList<SurveyQuestion> headerless =
        parseSurveyQuestionsFromXlsxBytes(xlsxFromRows({{"1", "单选", "第一题", "甲", "", "丙", "", "b"}}));
    ASSERT_EQ(headerless.size(), 1);
    EXPECT_EQ(headerless[0].title, "第一题");
    EXPECT_EQ(headerless[0].options, QStringList({"甲", "丙"}));
    EXPECT_EQ(headerless[0].correctAnswer, "B");
}

TEST(SurveyXlsx, TypesAnswersAndRequiredCells)
{
    // A bracketed multiple mark beats the judge word written before it. Empty text falls back to
    // single choice, and spaces and case are ignored (" Text " is text).
    const std::vector<std::pair<QString, SurveyQuestionType>> types{
        {"判断题（多选）", SurveyQuestionType::multiple}, {"单选题", SurveyQuestionType::single},
        {"", SurveyQuestionType::single},                {"对错", SurveyQuestionType::judge},
        {" Text ", SurveyQuestionType::text},            {"填空题", SurveyQuestionType::text},
    };
    for (const auto &[text, type] : types)
        EXPECT_EQ(parseType(text), type) << text.toStdString();

    struct Answer
    {
        QString text;
        SurveyQuestionType type;
        QString expected;
    };
    // For multiple choice, full-width semicolons and commas also separate answers, and the empty
    // pieces left by doubled or trailing separators vanish. For judge questions, true words and
    // "a" give A; negated words, even with a space inside, and "b" give B. An unknown word is only
    // upper-cased, and a blank answer becomes empty.
    const std::vector<Answer> answers{
        {"a, c", SurveyQuestionType::multiple, "A;C"},  {"b；，d;", SurveyQuestionType::multiple, "B;D"},
        {"对", SurveyQuestionType::judge, "A"},         {"正确", SurveyQuestionType::judge, "A"},
        {"a", SurveyQuestionType::judge, "A"},          {"不对", SurveyQuestionType::judge, "B"},
        {"不 正确", SurveyQuestionType::judge, "B"},    {"错", SurveyQuestionType::judge, "B"},
        {"b", SurveyQuestionType::judge, "B"},          {"maybe", SurveyQuestionType::judge, "MAYBE"},
        {"b", SurveyQuestionType::single, "B"},         {"hello world", SurveyQuestionType::text, "HELLOWORLD"},
        {"  ", SurveyQuestionType::single, ""},
    };
    for (const Answer &a : answers)
        EXPECT_EQ(normalizeAnswer(a.text, a.type), a.expected) << a.text.toStdString();

    // isNo trims the text and ignores case. A lone "n" and the empty string do not count as no.
    for (const QString no : {"No", " 否 ", "0", "FALSE", "不", "不是"})
        EXPECT_TRUE(isNo(no)) << no.toStdString();
    for (const QString yes : {"是", "1", "n", ""})
        EXPECT_FALSE(isNo(yes)) << yes.toStdString();
}

TEST(SurveyXlsx, CellReferencesAndTexts)
{
    // Shared string 0 is plain. Shared string 1 has two rich-text runs plus a phonetic run, and
    // the test expects all three texts joined.
    const QByteArray shared = "<sst><si><t>甲</t></si><si><r><t>富</t></r><r><t>文本</t></r>"
                              "<rPh><t>ふ</t></rPh></si></sst>";
    // Row 1 has no references, so its cells take columns 0, 1 and 2 in order. Row 2 uses AA1, a
    // shared index (9) past the table and a lower-case reference. Row 3 is empty. Row 4 repeats
    // C3.
    const QByteArray sheet = sheetXml(
        "<row><c><v>1</v></c><c t=\"inlineStr\"><is><t> 内联 </t></is></c><c t=\"s\"><v>1</v></c></row>"
        "<row><c r=\"AA1\"><v> 7 </v></c><c r=\"B1\" t=\"s\"><v>9</v></c><c r=\"b1\"><v>x</v></c></row>"
        "<row/>"
        "<row><c r=\"C3\"><v>first</v></c><c r=\"C3\" t=\"s\"><v>0</v></c></row>");
    const XlsxRows rows = XlsxReader::readRows(xlsxBytes(sheet, shared));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].cell(0), "1");
    // An inline string keeps its surrounding spaces, while the plain value " 7 " in the next row
    // is trimmed.
    EXPECT_EQ(rows[0].cell(1), " 内联 ");
    EXPECT_EQ(rows[0].cell(2), "富文本ふ");
    EXPECT_EQ(rows[1].cell(26), "7");
    // Length is one past the highest column used, so the cell at 26 gives 27 even though only two
    // cells are stored.
    EXPECT_EQ(rows[1].length(), 27);
    EXPECT_EQ(rows[1].cell(1), ""); // shared index out of range
    EXPECT_EQ(rows[1].cells.size(), 2u); // the lower-case reference is not used
    EXPECT_EQ(rows[2].length(), 0);
    EXPECT_EQ(rows[3].cell(2), "甲"); // a later cell replaces the earlier one

    // Column letters count in base 26 with A=1, minus one at the end. AA = 26+1-1 = 26, and XFD =
    // 24·676+6·26+4-1 = 16383, the last allowed column. One past it (XFE) and an overlong run both
    // give -2; a reference that starts with a digit gives -1.
    EXPECT_EQ(XlsxReader::columnIndex("AA1"), 26);
    EXPECT_EQ(XlsxReader::columnIndex("XFD9"), 16383);
    EXPECT_EQ(XlsxReader::columnIndex("XFE9"), -2);
    EXPECT_EQ(XlsxReader::columnIndex("ZZZZZZZZZZZZZ1"), -2);
    EXPECT_EQ(XlsxReader::columnIndex("1A"), -1);
}

// Files that give no questions, and none of them may take memory out of proportion.
TEST(SurveyXlsx, UnreadableFilesGiveNoQuestions)
{
    const QByteArray good = sheetXml("<row><c r=\"A1\"><v>单选</v></c><c r=\"B1\"><v>题目</v></c></row>");
    // This base case yields one question, so the empty results below come from the damage alone.
    ASSERT_EQ(parseSurveyQuestionsFromXlsxBytes(xlsxBytes(good)).size(), 1);

    // Builds 100000 rows, each holding a single cell in the last column, XFD.
    QByteArray farRight;
    for (int i = 0; i < 100000; ++i)
        farRight += "<row><c r=\"XFD" + QByteArray::number(i + 1) + "\"><v>x</v></c></row>";
    const XlsxRows sparse = XlsxReader::readRows(xlsxBytes(sheetXml(farRight)));
    ASSERT_EQ(sparse.size(), 100000u);
    // Each row stores only its one cell even though its length is 16384, so the reader does not
    // fill the gaps.
    EXPECT_EQ(sparse[0].cells.size(), 1u);
    EXPECT_EQ(sparse[0].length(), 16384);

    QByteArray bigSheet = sheetXml("<row><c r=\"A1\"><v>单选</v></c><c r=\"B1\"><v>题目</v></c></row>");
    // Inserts 65 MiB of spaces before the closing tag. The sheet stays valid XML but inflates to a
    // large size; the case below expects this to go past the reader's limit.
    bigSheet.insert(bigSheet.indexOf("</worksheet>"), QByteArray(65 * 1024 * 1024, ' '));

    // The zip entry holds the small good sheet but declares an uncompressed size of 1 << 30 bytes.
    // It is expected to be refused on the declared size.
    const QByteArray oneGigabyteDeclared = test::buildZip({
        {"xl/worksheets/sheet1.xml", good, true, std::int64_t(1) << 30},
    });

    // Every entry must give an empty list: plain CSV text, no bytes, a workbook whose sheet1 was
    // renamed, bytes that are not UTF-8, a mismatched tag, a column past XFD, the far-right rows,
    // both size cases, and a DOCTYPE declaring an external entity.
    const std::vector<std::pair<const char *, QByteArray>> files{
        {"text file", QByteArray("序号,题型,题目\n1,单选,题目\n")},
        {"empty", QByteArray()},
        {"zip without sheet1", xlsxBytes(good).replace("sheet1.xml", "sheet2.xml")},
        {"malformed UTF-8", xlsxBytes(sheetXml("<row><c r=\"A1\"><v>单选</v></c><c r=\"B1\"><v>\xff\xfe</v></c></row>"))},
        {"malformed XML", xlsxBytes(sheetXml("<row><c r=\"A1\"><v>单选</v></c><c r=\"B1\"><v>题目</c></row>"))},
        {"column past XFD", xlsxBytes(sheetXml("<row><c r=\"A1\"><v>单选</v></c><c r=\"ZZZZZZZZZZZZZ1\"><v>题目</v></c></row>"))},
        {"rows far right", xlsxBytes(sheetXml(farRight))},
        {"sheet declared 1 GiB", oneGigabyteDeclared},
        {"sheet inflating past the limit", xlsxBytes(bigSheet)},
        {"external entity", xlsxBytes("<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                                      "<worksheet><sheetData><row><c r=\"A1\"><v>单选</v></c>"
                                      "<c r=\"B1\" t=\"inlineStr\"><is><t>&e;</t></is></c></row></sheetData></worksheet>")},
    };
    for (const auto &[name, bytes] : files)
        EXPECT_TRUE(parseSurveyQuestionsFromXlsxBytes(bytes).isEmpty()) << name;
}

TEST(SurveyXlsx, BrokenSharedStringsReadAsEmptyTable)
{
    // A1 holds the type, B1 takes its title from shared string 0, and C1 holds one option.
    const QByteArray sheet = sheetXml("<row><c r=\"A1\"><v>单选</v></c><c r=\"B1\" t=\"s\"><v>0</v></c>"
                                      "<c r=\"C1\"><v>选项</v></c></row>");
    // The table's si element is never closed, so the whole table reads as empty. The title then
    // comes out blank and the row yields no question.
    EXPECT_TRUE(parseSurveyQuestionsFromXlsxBytes(xlsxBytes(sheet, QByteArray("<sst><si><t>题</t></sst>"))).isEmpty());
    const QList<SurveyQuestion> good =
        parseSurveyQuestionsFromXlsxBytes(xlsxBytes(sheet, QByteArray("<sst><si><t>题</t></si></sst>")));
    ASSERT_EQ(good.size(), 1);
    EXPECT_EQ(good[0].title, "题");
}

TEST(SurveyXlsx, ParsesOnAWorker)
{
    // parseAsync returns a QFuture; waitForFinished blocks until the worker has filled in the
    // list.
    QFuture<QList<SurveyQuestion>> future = parseAsync(xlsxFromRows({{"1", "单选", "题目", "甲"}}));
    future.waitForFinished();
    ASSERT_EQ(future.result().size(), 1);
    EXPECT_EQ(future.result()[0].options, QStringList({"甲"}));
}

} // namespace
} // namespace orv
