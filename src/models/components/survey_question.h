#pragma once

#include "models/enums/model_enums.h"
#include "models/field_io.h"

#include <QList>

namespace orv {

// One question of a survey or quiz.
struct SurveyQuestion : JsonRecordBase<SurveyQuestion>
{
    QString id; // opaque, unique within its survey by convention only
    QString title;
    SurveyQuestionType type = SurveyQuestionType::single;
    QStringList options;
    bool required = true;
    QString correctAnswer; // empty: not scored
    QString explanation;

    template <class F>
    void fields(F &f)
    {
        f("id", id);
        f("title", title);
        f("type", type);
        f("options", options);
        f("required", required);
        f("correctAnswer", correctAnswer);
        f("explanation", explanation);
    }
    bool operator==(const SurveyQuestion &) const = default;
};

// The object items of a JSON list, in order; anything that is not a list gives none.
QList<SurveyQuestion> jsonSurveyQuestionList(const Json &value);

} // namespace orv
