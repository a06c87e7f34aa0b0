/*
 * Turns the rows of a survey workbook into questions. `detectLayout` decides from the first row
 * which columns hold the title and the type and whether that row is a header. Each later row gives
 * a question when its title cell is not blank, with options, answer, explanation and the required
 * flag read at fixed offsets after the title column. `parseAsync` runs the parse on Qt's global
 * thread pool.
 */
#include "core/utils/survey_xlsx_import.h"

#include <QRegularExpression>
#include <QtConcurrent/QtConcurrent>

#include <chrono>

namespace orv::SurveyXlsxImport {

namespace {

// Microseconds since the epoch, used to make question ids distinct across imports.
qint64 nowMicroseconds()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// Matches words as substrings; `equalsAny` below needs the whole text.
bool containsAny(const QString &text, std::initializer_list<const char16_t *> words)
{
    for (const char16_t *word : words) {
        if (text.contains(QString::fromUtf16(word)))
            return true;
    }
    return false;
}

bool equalsAny(const QString &text, std::initializer_list<const char16_t *> words)
{
    for (const char16_t *word : words) {
        if (text == QString::fromUtf16(word))
            return true;
    }
    return false;
}

} // namespace

bool looksLikeType(const QString &text)
{
    const QString lowered = text.trimmed().toLower();
    // Lower-cased and trimmed first, so "TEXT " matches; any cell containing one of these words
    // counts.
    return containsAny(lowered, {u"单选", u"多选", u"判断", u"简答", u"填空", u"问答", u"文字", u"text"});
}

Layout detectLayout(const XlsxRow &firstRow)
{
    std::optional<int> typeColumn;
    std::optional<int> titleColumn;
    for (const auto &[column, text] : firstRow.cells) {
        const QString key = text.trimmed().toLower();
        if (!typeColumn && equalsAny(key, {u"题型", u"类型", u"type", u"题目类型"}))
            typeColumn = column;
        if (!titleColumn && equalsAny(key, {u"题目", u"题干", u"问题", u"question", u"title", u"题目内容", u"题干内容"}))
            titleColumn = column;
    }
    // The header layout is used only when both a type header and a title header are found. The
    // first matching cell of each kind wins.
    if (typeColumn && titleColumn)
        return {*titleColumn, *typeColumn, true};
    // Without both headers, a type word in column 1 puts the type in column 1 and the title in
    // column 2. Otherwise the title is column 1 and the type column 0. Either way the first row is
    // also read as a question.
    if (looksLikeType(firstRow.cell(1)))
        return {2, 1, false};
    return {1, 0, false};
}

SurveyQuestionType parseType(const QString &text)
{
    const QString lowered = text.trimmed().toLower();
    // The order of the tests decides mixed text: the multiple-choice character is tested before
    // the judge words. Unmatched or empty text means single choice.
    if (lowered.contains(u'多'))
        return SurveyQuestionType::multiple;
    if (containsAny(lowered, {u"判", u"对错"}))
        return SurveyQuestionType::judge;
    if (containsAny(lowered, {u"文", u"简答", u"填空", u"问答", u"text"}))
        return SurveyQuestionType::text;
    return SurveyQuestionType::single;
}

QString normalizeAnswer(const QString &text, SurveyQuestionType type)
{
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    // Upper-cased with all white space removed, so " a ; b " becomes "A;B".
    QString answer = text.trimmed().toUpper();
    answer.remove(whitespace);
    if (answer.isEmpty())
        return {};
    switch (type) {
    case SurveyQuestionType::judge:
        // A negated "对"/"正确" means false: read before the plain words match it.
        if (containsAny(answer, {u"不对", u"不正确"}))
            return QStringLiteral("B");
        if (containsAny(answer, {u"正确", u"对"}) || answer == QLatin1String("A"))
            return QStringLiteral("A");
        if (answer.contains(u'错') || answer == QLatin1String("B"))
            return QStringLiteral("B");
        // A judge answer that matches none of these words is kept as typed.
        return answer;
    case SurveyQuestionType::multiple: {
        static const QRegularExpression separators(QStringLiteral("[;；,，]"));
        // Separators are unified and empty pieces dropped: "A，B;;C" becomes "A;B;C".
        return answer.split(separators, Qt::SkipEmptyParts).join(u';');
    }
    default:
        return answer;
    }
}

bool isNo(const QString &text)
{
    // Only an explicit no-word clears the flag, so an empty cell leaves the question required.
    return equalsAny(text.trimmed().toLower(), {u"否", u"不", u"不是", u"false", u"0", u"no"});
}

QList<SurveyQuestion> questionsFromRows(const XlsxRows &rows)
{
    if (rows.empty())
        return {};
    const Layout layout = detectLayout(rows.front());
    const int t = layout.titleColumn;
    QList<SurveyQuestion> questions;
    for (size_t i = layout.hasHeader ? 1 : 0; i < rows.size(); ++i) {
        const XlsxRow &row = rows[i];
        SurveyQuestion question;
        question.title = row.cell(t).trimmed();
        if (question.title.isEmpty())
            continue;
        question.type = parseType(row.cell(layout.typeColumn));
        if (question.type == SurveyQuestionType::judge) {
            question.options = {QStringLiteral("正确"), QStringLiteral("错误")};
        } else if (question.type != SurveyQuestionType::text) {
            // Up to four options come from the four columns after the title. Empty cells are
            // skipped, so the options that follow move up.
            for (int column = t + 1; column <= t + 4; ++column) {
                const QString option = row.cell(column).trimmed();
                if (!option.isEmpty())
                    question.options << option;
            }
        }
        // The answer, explanation and required flag sit 5, 6 and 7 columns after the title.
        question.correctAnswer = normalizeAnswer(row.cell(t + 5), question.type);
        question.explanation = row.cell(t + 6).trimmed();
        question.required = !isNo(row.cell(t + 7));
        // The index counts only kept questions, so skipped rows leave no gaps.
        question.id = QStringLiteral("question-%1-%2").arg(questions.size()).arg(nowMicroseconds());
        questions << question;
    }
    return questions;
}

QList<SurveyQuestion> parseSurveyQuestionsFromXlsxBytes(const QByteArray &bytes)
{
    return questionsFromRows(XlsxReader::readRows(bytes));
}

QFuture<QList<SurveyQuestion>> parseAsync(const QByteArray &bytes)
{
    // The byte array is captured by value, so the task keeps its own reference to the data.
    return QtConcurrent::run([bytes] { return parseSurveyQuestionsFromXlsxBytes(bytes); });
}

} // namespace orv::SurveyXlsxImport
