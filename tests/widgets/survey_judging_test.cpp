/*
 * Checks the survey judging helpers: how a stored answer key maps to option text, when a chosen
 * answer counts as right, how keys and answers are written out, how a score is rounded and judged
 * passed, and how a whole survey is evaluated. Each test builds bare questions through the local
 * helper, so only type, options and key matter, and ids stay empty unless a test sets one.
 * Table-driven cases print the key through SCOPED_TRACE, so a failing row can be told apart.
 */
#include "widgets/component_system/views/survey/survey_judging.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Sets only type, options and key. Title and id keep their defaults, and the evaluation test
// relies on the empty id when it looks answers up by place.
SurveyQuestion question(SurveyQuestionType type, QStringList options, QString key)
{
    SurveyQuestion q;
    q.type = type;
    q.options = std::move(options);
    q.correctAnswer = std::move(key);
    return q;
}

// The fixed pair of judge options. Most judge cases reuse it so the expected text can be named by
// index.
const QStringList kJudge{QStringLiteral("正确"), QStringLiteral("错误")};

// Every listed judge spelling is expected to name one of the two fixed options, and a lone letter
// such as "b" names the second. With options "否" and " 是 ", key "是" matches the option whose
// trimmed text equals it, but against the fixed pair it names nothing. For single choice, "a"
// names the first option, and "Apple" is expected to name "Banana", not the option spelled
// "Apple". "C" names the option spelled "C" when there is one and nothing otherwise. A blank key
// names nothing.
TEST(SurveyJudging, KeysNameTheOptionsByWordLetterOrText)
{
    using T = SurveyQuestionType;
    // One row: the question, and the option text its key should name, or nullopt when it names
    // none.
    struct Case
    {
        SurveyQuestion q;
        std::optional<QString> named;
    };
    const Case cases[] = {
        {question(T::judge, kJudge, QStringLiteral("对")), kJudge[0]},
        {question(T::judge, kJudge, QStringLiteral("正确")), kJudge[0]},
        {question(T::judge, kJudge, QStringLiteral("不对")), kJudge[0]},
        {question(T::judge, kJudge, QStringLiteral("不正确")), kJudge[0]},
        {question(T::judge, kJudge, QStringLiteral("错")), kJudge[1]},
        {question(T::judge, kJudge, QStringLiteral("错误")), kJudge[1]},
        {question(T::judge, kJudge, QStringLiteral("b")), kJudge[1]},
        {question(T::judge, {QStringLiteral("否"), QStringLiteral(" 是 ")}, QStringLiteral("是")),
         QStringLiteral(" 是 ")},
        {question(T::judge, kJudge, QStringLiteral("是")), std::nullopt},
        {question(T::single, {QStringLiteral("苹果"), QStringLiteral("香蕉")}, QStringLiteral("a")),
         QStringLiteral("苹果")},
        {question(T::single, {QStringLiteral("Banana"), QStringLiteral("Apple")}, QStringLiteral("Apple")),
         QStringLiteral("Banana")},
        {question(T::single, {QStringLiteral("x"), QStringLiteral("C")}, QStringLiteral("C")), QStringLiteral("C")},
        {question(T::single, {QStringLiteral("x"), QStringLiteral("y")}, QStringLiteral("C")), std::nullopt},
        {question(T::single, {QStringLiteral("x")}, QStringLiteral("  ")), std::nullopt},
    };
    for (const Case &c : cases) {
        // The rows have no names, so the key is printed with any failure.
        SCOPED_TRACE(c.q.correctAnswer.toStdString());
        EXPECT_EQ(surveyCorrectOptionText(c.q), c.named);
    }
}

// Only an answer of exactly one entry equal to the named option is right. A duplicated right
// answer, both options, or nothing chosen are all wrong.
TEST(SurveyJudging, SingleChoiceNeedsExactlyTheNamedOption)
{
    const auto q = question(SurveyQuestionType::single, {QStringLiteral("苹果"), QStringLiteral("香蕉")},
                            QStringLiteral("a"));
    EXPECT_TRUE(isSurveyAnswerCorrect(q, {QStringLiteral("苹果")}));
    EXPECT_FALSE(isSurveyAnswerCorrect(q, {QStringLiteral("苹果"), QStringLiteral("苹果")}));
    EXPECT_FALSE(isSurveyAnswerCorrect(q, {QStringLiteral("苹果"), QStringLiteral("香蕉")}));
    EXPECT_FALSE(isSurveyAnswerCorrect(q, {}));

    // A key naming no option: wrong for every answer, shown as stored.
    const auto noMatch = question(SurveyQuestionType::single, {QStringLiteral("x"), QStringLiteral("y")},
                                  QStringLiteral("C"));
    EXPECT_FALSE(isSurveyAnswerCorrect(noMatch, {QStringLiteral("x")}));
    EXPECT_FALSE(isSurveyAnswerCorrect(noMatch, {QStringLiteral("y")}));
    EXPECT_EQ(formatSurveyCorrect(noMatch), QStringLiteral("C"));
}

// The four keys differ in separator (ASCII or fullwidth semicolon and comma), spacing, letter case
// and order, yet each must name 甲 and 丙 and nothing else.
TEST(SurveyJudging, MultipleChoiceComparesAsASetOfTheKeyTokens)
{
    const QStringList abc{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};
    for (const QString &key : {QStringLiteral("A;C"), QStringLiteral("A, C"), QStringLiteral("a，c"),
                               QStringLiteral("c；A")}) {
        SCOPED_TRACE(key.toStdString());
        const auto q = question(SurveyQuestionType::multiple, abc, key);
        // Answer order does not matter: 丙 then 甲 equals the key set {A, C}. A subset or a superset
        // is wrong.
        EXPECT_TRUE(isSurveyAnswerCorrect(q, {abc[2], abc[0]}));
        EXPECT_FALSE(isSurveyAnswerCorrect(q, {abc[0]}));
        EXPECT_FALSE(isSurveyAnswerCorrect(q, abc));
    }
    // Only separators: scorable, right only with nothing chosen.
    const auto separators = question(SurveyQuestionType::multiple, abc, QStringLiteral(";，"));
    EXPECT_TRUE(isSurveyScorable(separators));
    EXPECT_TRUE(isSurveyAnswerCorrect(separators, {}));
    EXPECT_FALSE(isSurveyAnswerCorrect(separators, {abc[0]}));
    // D is out of range and names no option: always wrong, shown as the token.
    const auto outOfRange = question(SurveyQuestionType::multiple, abc, QStringLiteral("A;D"));
    EXPECT_FALSE(isSurveyAnswerCorrect(outOfRange, {abc[0]}));
    // The named option is written as its text and the out-of-range token as typed, joined by a
    // fullwidth comma. surveyCorrectOptionTexts keeps only options that exist.
    EXPECT_EQ(formatSurveyCorrect(outOfRange), QStringLiteral("甲，D"));
    EXPECT_EQ(surveyCorrectOptionTexts(outOfRange), QStringList{abc[0]});
    // A repeated token counts twice; the first option among two answers is enough.
    const auto repeated = question(SurveyQuestionType::multiple, abc.mid(0, 2), QStringLiteral("A;A"));
    EXPECT_TRUE(isSurveyAnswerCorrect(repeated, {abc[0], abc[1]}));
}

// A text question is wrong even when the answer equals the key. A blank key makes a single-choice
// question unscorable. An empty answer is written as 未作答. Several answers are joined by a
// fullwidth comma in the order given, while single choice shows only the first.
TEST(SurveyJudging, TextAndKeylessQuestionsAreNeverRightAndAnswersAreWrittenOut)
{
    EXPECT_FALSE(isSurveyAnswerCorrect(question(SurveyQuestionType::text, {}, QStringLiteral("答案")),
                                       {QStringLiteral("答案")}));
    EXPECT_FALSE(isSurveyScorable(question(SurveyQuestionType::single, {QStringLiteral("x")}, QStringLiteral(" "))));
    const auto multi = question(SurveyQuestionType::multiple, {}, {});
    EXPECT_EQ(formatSurveyAnswer({}, multi), QStringLiteral("未作答"));
    EXPECT_EQ(formatSurveyAnswer({QStringLiteral("乙"), QStringLiteral("甲")}, multi), QStringLiteral("乙，甲"));
    EXPECT_EQ(formatSurveyAnswer({QStringLiteral("乙"), QStringLiteral("甲")}, question(SurveyQuestionType::single, {}, {})),
              QStringLiteral("乙"));
}

// percent is correct/count rounded half up: 1/8 = 12.5 gives 13. A pass needs percent at least the
// pass rate, which is held within 0..100: at 150 only 100 passes, and at −10 even 0 passes. With
// zero questions percent is 0, so only a pass rate of 0 passes.
TEST(SurveyJudging, ScoreClampsThePassRateAndRoundsHalvesUp)
{
    struct Case
    {
        int correct, count;
        std::int64_t passRate;
        bool passed;
        int percent;
    };
    const Case cases[] = {
        {3, 5, 60, true, 60},  {2, 5, 60, false, 40}, {4, 5, 150, false, 80}, {5, 5, 150, true, 100},
        {0, 5, -10, true, 0},  {1, 8, 60, false, 13}, {0, 0, 60, false, 0},  {0, 0, 0, true, 0},
    };
    for (const Case &c : cases) {
        const SurveyScore score = SurveyScore::of(c.correct, c.count, c.passRate);
        EXPECT_EQ(score.passed, c.passed) << c.correct << "/" << c.count << " at " << c.passRate;
        EXPECT_EQ(score.percent, c.percent) << c.correct << "/" << c.count;
        // wrongCount is count minus correct, which is 0 for an empty survey.
        EXPECT_EQ(score.wrongCount(), c.count - c.correct);
    }
}

// Answers are found by question id, or by "q" plus the index when the id is empty. Question 0
// matches "q0", question 1 matches "second", and the text question's "q2" answer never counts as
// right.
TEST(SurveyJudging, EvaluationKeysAnswersByIdOrPlace)
{
    QList<SurveyQuestion> questions{
        question(SurveyQuestionType::single, {QStringLiteral("x"), QStringLiteral("y")}, QStringLiteral("A")),
        question(SurveyQuestionType::single, {QStringLiteral("x"), QStringLiteral("y")}, QStringLiteral("B")),
        question(SurveyQuestionType::text, {}, QStringLiteral("x")),
    };
    // Only the middle question gets an id, so it must be found by "second" rather than by its
    // place.
    questions[1].id = QStringLiteral("second");
    const SurveyAnswers answers{{QStringLiteral("q0"), {QStringLiteral("x")}},
                                {QStringLiteral("second"), {QStringLiteral("y")}},
                                {QStringLiteral("q2"), {QStringLiteral("x")}}};
    const SurveyEvaluation evaluation = evaluateSurvey(questions, answers);
    EXPECT_EQ(evaluation.correctCount, 2);
    EXPECT_TRUE(evaluation.scored);
    // A survey holding only a text question has nothing to score.
    EXPECT_FALSE(evaluateSurvey({questions[2]}, answers).scored);
}

} // namespace
} // namespace orv
