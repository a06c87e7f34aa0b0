/*
 * Turns a JSON list into survey questions, skipping items that are not objects.
 */
#include "models/components/survey_question.h"

namespace orv {

QList<SurveyQuestion> jsonSurveyQuestionList(const Json &value)
{
    return FieldReader::readRecordList<SurveyQuestion, QList<SurveyQuestion>>(value);
}

} // namespace orv
