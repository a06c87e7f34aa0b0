/*
 * Builders for survey test data: one question per call, a survey component from a question list
 * with an optional adjustment, and a standard five-question quiz.
 */
#pragma once

#include "models/components/survey_component.h"

#include <memory>

namespace orv::test {

// A question built in one line for the survey tests.
inline SurveyQuestion surveyQuestion(QString title, SurveyQuestionType type, QStringList options,
                                     QString key = {}, QString id = {})
{
    SurveyQuestion q;
    q.title = std::move(title);
    q.type = type;
    q.options = std::move(options);
    // The key goes into correctAnswer; when it is left empty, the question has no correct answer.
    q.correctAnswer = std::move(key);
    q.id = std::move(id);
    return q;
}

// adjust is a plain function pointer, so only lambdas without captures can be passed. It runs
// before the survey is returned as const.
inline std::shared_ptr<const SurveyComponent> surveyOf(QList<SurveyQuestion> questions,
                                                       void (*adjust)(SurveyComponent &) = nullptr)
{
    auto survey = std::make_shared<SurveyComponent>();
    survey->questions = std::move(questions);
    if (adjust)
        adjust(*survey);
    return survey;
}

// Five keyed single-choice questions "题1".."题5", the first option right.
inline QList<SurveyQuestion> fiveKeyedQuestions()
{
    QList<SurveyQuestion> list;
    // Each id is distinct, so no two questions share an answer.
    for (int i = 1; i <= 5; ++i)
        list.append(surveyQuestion(QStringLiteral("题%1").arg(i), SurveyQuestionType::single,
                                   {QStringLiteral("对%1").arg(i), QStringLiteral("错%1").arg(i)}, QStringLiteral("A"),
                                   QStringLiteral("id%1").arg(i)));
    return list;
}

} // namespace orv::test
