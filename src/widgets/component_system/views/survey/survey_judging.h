#pragma once

#include "models/components/survey_question.h"

#include <QHash>
#include <QStringList>

#include <optional>

namespace orv {

// The answers of one attempt: the chosen option texts (or the typed text) of each
// question, under the question's answer key.
using SurveyAnswers = QHash<QString, QStringList>;

// The key a question's answer is kept under: its id, or "q" and its place in the attempt
// when the id is empty.
QString surveyAnswerKey(const SurveyQuestion &question, qsizetype index);

// A key or choice trimmed and upper-cased; for judge questions the words of true and false
// (and the letters A and B) become "A" and "B".
QString normalizeSurveyChoice(const QString &value, SurveyQuestionType type);

// Whether a question has a key that can be judged (text answers are never judged).
bool isSurveyScorable(const SurveyQuestion &question);

// The option a single-choice or judge key names, by letter or by text.
std::optional<QString> surveyCorrectOptionText(const SurveyQuestion &question);

// The option texts the key names, in key order; empty for a question that is not scorable.
QStringList surveyCorrectOptionTexts(const SurveyQuestion &question);

// The key as shown to the visitor.
QString formatSurveyCorrect(const SurveyQuestion &question);

// An answer as shown to the visitor ("未作答" when nothing was given).
QString formatSurveyAnswer(const QStringList &answers, const SurveyQuestion &question);

bool isSurveyAnswerCorrect(const SurveyQuestion &question, const QStringList &answers);

// The judged attempt: how many answers were right and whether anything was scorable.
struct SurveyEvaluation
{
    int correctCount = 0;
    bool scored = false;
};

SurveyEvaluation evaluateSurvey(const QList<SurveyQuestion> &questions, const SurveyAnswers &answers);

// The score of an attempt of questionCount questions, every type counted.
struct SurveyScore
{
    int questionCount = 0;
    int correctCount = 0;
    double rate = 0;   // 0..1
    bool passed = false;
    int percent = 0;   // the rate in per cent, halves rounded up

    int wrongCount() const { return questionCount - correctCount; }
    static SurveyScore of(int correctCount, int questionCount, std::int64_t passRate);
};

} // namespace orv
