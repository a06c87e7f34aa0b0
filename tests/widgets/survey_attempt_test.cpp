/*
 * Tests for SurveyAttempt, which runs one pass through a survey or quiz on an injected clock. They
 * cover question-count cuts, the shuffle hook, answer keys, when quiz answers are revealed, the
 * countdown and the start screen. Advancing the FakeClock makes the timer tests deterministic, and
 * the hook passed to the constructor replaces the random order, here with a plain reversal.
 */
#include "survey_fixture.h"
#include "support/fake_clock.h"
#include "widgets/component_system/views/survey/survey_attempt.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orv {
namespace {

using test::fiveKeyedQuestions;
using test::surveyOf;
using test::surveyQuestion;
using T = SurveyQuestionType;

// Used as the shuffle hook so that the drawn order is known.
void reverse(QList<SurveyQuestion> &list)
{
    std::reverse(list.begin(), list.end());
}

QStringList titles(const SurveyAttempt &attempt)
{
    QStringList out;
    for (const SurveyQuestion &q : attempt.questions())
        out.append(q.title);
    return out;
}

TEST(SurveyAttempt, QuestionCountCutsOnlyWhenBetweenZeroAndTheTotal)
{
    FakeClock clock;
    // Only a count strictly between 0 and 5 cuts the list: 3 keeps 3, while 0, -1, 5 and 9 keep
    // all five.
    for (const auto &[count, expected] : std::vector<std::pair<int, int>>{{3, 3}, {0, 5}, {-1, 5}, {5, 5}, {9, 5}}) {
        auto survey = std::make_shared<SurveyComponent>();
        survey->questions = fiveKeyedQuestions();
        survey->questionCount = count;
        SurveyAttempt attempt(clock);
        attempt.begin(survey);
        EXPECT_EQ(attempt.questionCount(), expected) << "questionCount " << count;
    }
}

TEST(SurveyAttempt, RandomOrderIsDrawnBeforeTheCutAndKeptByRestart)
{
    FakeClock clock;
    int draws = 0;
    SurveyAttempt attempt(clock, [&](QList<SurveyQuestion> &list) {
        ++draws;
        reverse(list);
    });
    attempt.begin(surveyOf(fiveKeyedQuestions(), [](SurveyComponent &s) {
        s.randomMode = true;
        s.questionCount = 3;
    }));
    // The list is reversed first and then cut to three, so questions 5, 4 and 3 remain; cutting
    // first and then reversing would give 3, 2 and 1.
    const QStringList drawn{QStringLiteral("题5"), QStringLiteral("题4"), QStringLiteral("题3")};
    EXPECT_EQ(titles(attempt), drawn);
    attempt.answerChoice(0, QStringLiteral("对5"));
    // Restart clears the answers but reuses the drawn order, so the hook runs only once.
    attempt.restart();
    EXPECT_EQ(titles(attempt), drawn);
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(attempt.answers().isEmpty());
}

TEST(SurveyAttempt, MissingRequiredAnswerNamesTheCardNumberAfterAShuffle)
{
    FakeClock clock;
    SurveyAttempt attempt(clock, reverse);
    QList<SurveyQuestion> list{surveyQuestion(QStringLiteral("a"), T::single, {QStringLiteral("x")}),
                               surveyQuestion(QStringLiteral("b"), T::single, {QStringLiteral("x")}),
                               surveyQuestion(QStringLiteral("c"), T::text, {})};
    list[0].required = true;
    attempt.begin(surveyOf(list, [](SurveyComponent &s) { s.randomMode = true; }));
    ASSERT_FALSE(attempt.isQuiz());
    // Reversed: c, b, a. Answer c (text) and b; a (card 3) is missing.
    attempt.answerText(0, QStringLiteral("  好  "));
    attempt.answerChoice(1, QStringLiteral("x"));
    attempt.submit();
    // The error names the position shown, 3, not the question's place in the original list, 1.
    EXPECT_EQ(attempt.errorText(), QStringLiteral("请完成必答题：第 3 题"));
    EXPECT_FALSE(attempt.finished());
    attempt.answerChoice(2, QStringLiteral("x"));
    // Answering the missing question clears the error without another submit.
    EXPECT_TRUE(attempt.errorText().isEmpty());
    attempt.submit();
    EXPECT_TRUE(attempt.finished());
    // No question has a key, so the attempt is a questionnaire and finishes unscored.
    EXPECT_FALSE(attempt.scored());
}

TEST(SurveyAttempt, EmptyIdsKeyByPlaceAndASharedIdSharesTheAnswer)
{
    FakeClock clock;
    SurveyAttempt attempt(clock);
    attempt.begin(surveyOf({surveyQuestion(QStringLiteral("a"), T::single, {QStringLiteral("x")}),
                            surveyQuestion(QStringLiteral("b"), T::single, {QStringLiteral("x")}),
                            surveyQuestion(QStringLiteral("c"), T::single, {QStringLiteral("x")}, {}, QStringLiteral("s")),
                            surveyQuestion(QStringLiteral("d"), T::single, {QStringLiteral("x")}, {}, QStringLiteral("s"))}));
    // Questions without an id are keyed "q" plus their position. c and d share the id s, so
    // answering c also answers d.
    EXPECT_EQ(attempt.answerKey(0), QStringLiteral("q0"));
    EXPECT_EQ(attempt.answerKey(1), QStringLiteral("q1"));
    attempt.answerChoice(2, QStringLiteral("x"));
    EXPECT_TRUE(attempt.isAnswered(3));
    // A questionnaire toggles a single choice only as single: the choice stays.
    attempt.answerChoice(2, QStringLiteral("x"));
    EXPECT_EQ(attempt.answersOf(3), QStringList{QStringLiteral("x")});
}

TEST(SurveyAttempt, QuizChoicesRevealAndMultipleChoicesWaitForConfirmation)
{
    FakeClock clock;
    SurveyAttempt attempt(clock);
    attempt.begin(surveyOf({surveyQuestion(QStringLiteral("m"), T::multiple, {QStringLiteral("x"), QStringLiteral("y")},
                                           QStringLiteral("A")),
                            surveyQuestion(QStringLiteral("t"), T::text, {})}));
    // A multiple choice toggles each option: y on, x on, then y off, leaving x, the first option,
    // which key A names.
    attempt.answerChoice(0, QStringLiteral("y"));
    attempt.answerChoice(0, QStringLiteral("x"));
    attempt.answerChoice(0, QStringLiteral("y"));
    EXPECT_EQ(attempt.answersOf(0), QStringList{QStringLiteral("x")});
    EXPECT_FALSE(attempt.isCurrentRevealed());
    attempt.confirmMultiple();
    EXPECT_TRUE(attempt.isCurrentRevealed());
    attempt.next();
    // A blank text answer does not reveal the question; a non-blank one does.
    attempt.answerText(1, QStringLiteral("   "));
    EXPECT_FALSE(attempt.isCurrentRevealed());
    attempt.answerText(1, QStringLiteral("  a"));
    EXPECT_TRUE(attempt.isCurrentRevealed());
    // Back to the multiple-choice question: unconfirmed and open again.
    attempt.goToQuestion(0);
    EXPECT_FALSE(attempt.isCurrentRevealed());
    // An index past the last question is ignored.
    attempt.goToQuestion(7);
    EXPECT_EQ(attempt.currentIndex(), 0);
    attempt.confirmMultiple();
    attempt.next();
    // The first next passes the text question and the second ends the attempt.
    attempt.next();
    EXPECT_TRUE(attempt.finished());
    // Only the multiple-choice question has a key, and its answer x matches it.
    EXPECT_EQ(attempt.correctCount(), 1);
}

TEST(SurveyAttempt, CountdownRunsDownAndEndsOneSecondAfterTheLastLabel)
{
    FakeClock clock;
    SurveyAttempt attempt(clock);
    attempt.begin(surveyOf(fiveKeyedQuestions(), [](SurveyComponent &s) { s.timeLimit = 2; }));
    EXPECT_EQ(attempt.remainingLabel(), QStringLiteral("02:00"));
    attempt.answerChoice(0, QStringLiteral("对1"));
    // After 119 seconds of the two-minute limit, one second is left. The last second ends the
    // attempt, scores the one correct answer and stops the timer.
    clock.advance(60'000);
    EXPECT_EQ(attempt.remainingLabel(), QStringLiteral("01:00"));
    clock.advance(59'000);
    EXPECT_EQ(attempt.remainingLabel(), QStringLiteral("00:01"));
    EXPECT_FALSE(attempt.finished());
    clock.advance(1'000);
    EXPECT_TRUE(attempt.finished());
    EXPECT_EQ(attempt.correctCount(), 1);
    EXPECT_FALSE(attempt.timerRunning());
}

TEST(SurveyAttempt, StartScreenHoldsTheCountdownUntilStartAndRestartReturnsToIt)
{
    FakeClock clock;
    SurveyAttempt attempt(clock);
    attempt.begin(surveyOf(fiveKeyedQuestions(), [](SurveyComponent &s) {
        s.timeLimit = 1;
        s.showStartScreen = true;
    }));
    EXPECT_TRUE(attempt.startScreenShowing());
    EXPECT_FALSE(attempt.timerRunning());
    // While the start screen shows, twice the one-minute limit can pass without the attempt
    // finishing.
    clock.advance(120'000);
    EXPECT_FALSE(attempt.finished());
    attempt.startQuiz();
    EXPECT_TRUE(attempt.timerRunning());
    EXPECT_EQ(attempt.remainingLabel(), QStringLiteral("01:00"));
    attempt.finish();
    attempt.restart();
    EXPECT_TRUE(attempt.startScreenShowing());
    EXPECT_FALSE(attempt.timerRunning());
}

TEST(SurveyAttempt, HugeTimeLimitSaturatesInsteadOfOverflowing)
{
    // Minutes times 60, with negative limits clamped to 0.
    EXPECT_EQ(SurveyAttempt::limitSeconds(2), 120);
    EXPECT_EQ(SurveyAttempt::limitSeconds(-5), 0);
    FakeClock clock;
    SurveyAttempt attempt(clock);
    // 9e18 minutes overflows when converted to seconds, so the limit saturates at the int64
    // maximum of 9 223 372 036 854 775 807 seconds, which is 153 722 867 280 912 930 minutes and 7
    // seconds.
    attempt.begin(surveyOf(fiveKeyedQuestions(), [](SurveyComponent &s) { s.timeLimit = 9000000000000000000; }));
    EXPECT_EQ(attempt.remainingLabel(), QStringLiteral("153722867280912930:07"));
    EXPECT_TRUE(attempt.timerRunning());
    // The countdown still runs one second at a time from the saturated value.
    clock.advance(1000);
    EXPECT_EQ(attempt.remainingLabel(), QStringLiteral("153722867280912930:06"));
}

} // namespace
} // namespace orv
