/*
 * Judges answers against each question's key and turns counts into a score. A key is normalized,
 * then resolved to option text either as a letter (A for the first option) or by an option's
 * trimmed, upper-cased text, so answers are compared as option texts. evaluateSurvey walks the
 * questions in order, looks up each answer under the key built from the question's id or position,
 * and counts only scorable questions. SurveyScore::of turns a correct count and a question count
 * into rate, pass and percent.
 */
#include "widgets/component_system/views/survey/survey_judging.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

// Only the first character counts, in either case: "b" and "Bx" both give 1; an empty string or
// any other first character gives no letter.
std::optional<qsizetype> letterIndex(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const char16_t c = text.front().unicode();
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a';
    return std::nullopt;
}

std::optional<QString> optionByLetterOrText(const QStringList &options, const QString &token)
{
    // A letter within the options wins; "C" with two options falls through to text matching, which
    // expects the token already upper-cased.
    if (const auto index = letterIndex(token); index && *index < options.size())
        return options.at(*index);
    for (const QString &option : options) {
        if (option.trimmed().toUpper() == token)
            return option;
    }
    return std::nullopt;
}

// The tokens of a multiple-choice key: split at ASCII and full-width semicolons and
// commas, trimmed, empty pieces dropped, repeats kept.
QStringList keyTokens(const QString &key)
{
    // Example: "a；B, ,c" gives the tokens A, B and C.
    static const QRegularExpression separators(QStringLiteral("[;；,，]"));
    QStringList tokens;
    for (const QString &piece : key.toUpper().split(separators)) {
        const QString token = piece.trimmed();
        if (!token.isEmpty())
            tokens.append(token);
    }
    return tokens;
}

} // namespace

QString surveyAnswerKey(const SurveyQuestion &question, qsizetype index)
{
    // Example: an empty id at position 3 gives "q3"; questions with the same non-empty id share
    // one key.
    return question.id.isEmpty() ? QStringLiteral("q%1").arg(index) : question.id;
}

QString normalizeSurveyChoice(const QString &value, SurveyQuestionType type)
{
    const QString normalized = value.trimmed().toUpper();
    if (type != SurveyQuestionType::judge)
        return normalized;
    // The true words are checked first, so a value holding words of both kinds becomes "A".
    if (normalized.contains(u"正确") || normalized.contains(u"对") || normalized == u"A")
        return QStringLiteral("A");
    if (normalized.contains(u"错误") || normalized.contains(u"错") || normalized == u"B")
        return QStringLiteral("B");
    return normalized;
}

bool isSurveyScorable(const SurveyQuestion &question)
{
    // A key of only whitespace counts as no key.
    return question.type != SurveyQuestionType::text && !question.correctAnswer.trimmed().isEmpty();
}

std::optional<QString> surveyCorrectOptionText(const SurveyQuestion &question)
{
    const QString key = normalizeSurveyChoice(question.correctAnswer, question.type);
    if (key.isEmpty())
        return std::nullopt;
    return optionByLetterOrText(question.options, key);
}

QStringList surveyCorrectOptionTexts(const SurveyQuestion &question)
{
    if (!isSurveyScorable(question))
        return {};
    if (question.type != SurveyQuestionType::multiple) {
        const auto option = surveyCorrectOptionText(question);
        return option ? QStringList{*option} : QStringList{};
    }
    QStringList texts;
    for (const QString &token : keyTokens(question.correctAnswer)) {
        // Tokens that name no option are dropped here, whereas isSurveyAnswerCorrect fails the
        // whole question on them.
        if (const auto option = optionByLetterOrText(question.options, token))
            texts.append(*option);
    }
    return texts;
}

QString formatSurveyCorrect(const SurveyQuestion &question)
{
    if (question.type != SurveyQuestionType::multiple)
        return surveyCorrectOptionText(question).value_or(question.correctAnswer);
    QStringList pieces;
    for (const QString &token : keyTokens(question.correctAnswer)) {
        const auto index = letterIndex(token);
        // Only letters are turned into options here; any other token is shown as it stands,
        // upper-cased.
        pieces.append(index && *index < question.options.size() ? question.options.at(*index) : token);
    }
    return pieces.join(u'，');
}

QString formatSurveyAnswer(const QStringList &answers, const SurveyQuestion &question)
{
    if (answers.isEmpty())
        return QStringLiteral("未作答");
    // For single-choice, judge and text questions only the first answer is shown.
    return question.type == SurveyQuestionType::multiple ? answers.join(u'，') : answers.front();
}

bool isSurveyAnswerCorrect(const SurveyQuestion &question, const QStringList &answers)
{
    if (!isSurveyScorable(question))
        return false;
    if (question.type != SurveyQuestionType::multiple) {
        const auto correct = surveyCorrectOptionText(question);
        // Right only with exactly one answer equal to the resolved option text.
        return correct && answers.size() == 1 && answers.front() == *correct;
    }
    QStringList expected;
    for (const QString &token : keyTokens(question.correctAnswer)) {
        const auto option = optionByLetterOrText(question.options, token);
        // One token that names no option makes the question wrong whatever was answered.
        if (!option)
            return false;
        expected.append(*option);
    }
    // Order does not matter: the key "B,A" accepts the two options in either order, but the number
    // of answers must match the number of tokens.
    return expected.size() == answers.size()
           && std::all_of(expected.cbegin(), expected.cend(),
                          [&](const QString &option) { return answers.contains(option); });
}

SurveyEvaluation evaluateSurvey(const QList<SurveyQuestion> &questions, const SurveyAnswers &answers)
{
    SurveyEvaluation result;
    for (qsizetype i = 0; i < questions.size(); ++i) {
        const SurveyQuestion &question = questions.at(i);
        if (!isSurveyScorable(question))
            continue;
        result.scored = true;
        // A missing answer looks up as an empty list, which is never correct.
        if (isSurveyAnswerCorrect(question, answers.value(surveyAnswerKey(question, i))))
            ++result.correctCount;
    }
    return result;
}

SurveyScore SurveyScore::of(int correctCount, int questionCount, std::int64_t passRate)
{
    SurveyScore score;
    score.questionCount = questionCount;
    score.correctCount = correctCount;
    // With no questions the rate is 0, not a division by zero.
    score.rate = questionCount > 0 ? double(correctCount) / questionCount : 0.0;
    // Compared in whole numbers, so a rate exactly at the threshold passes.
    const std::int64_t threshold = std::clamp<std::int64_t>(passRate, 0, 100);
    // Example: passRate 60 with 3 of 5 right gives 300 >= 300, a pass; passRate 150 acts as 100.
    // With no questions only a threshold of 0 passes.
    score.passed = questionCount > 0 ? std::int64_t(correctCount) * 100 >= threshold * questionCount
                                     : threshold == 0;
    // Halves round up: a rate of 0.125 gives floor(13.0) = 13.
    score.percent = int(std::floor(score.rate * 100.0 + 0.5));
    return score;
}

} // namespace orv
