#pragma once

#include "models/base_component.h"
#include "models/components/survey_question.h"

namespace orv {

// A questionnaire or quiz. The three counts are held exactly as read (no clamp).
struct SurveyComponent final : ComponentModel<SurveyComponent, ComponentType::survey>
{
    QList<SurveyQuestion> questions;
    QString title = QStringLiteral("问卷答题");
    QString description;
    QString submitText = QStringLiteral("提交答卷");
    QString completedText = QStringLiteral("提交成功，感谢参与！");
    Argb accentColor = 0xFF2E7CF6;
    Argb textColor = 0xFF1F2937;
    Argb backgroundColor = 0xFFFFFFFF;
    QString backgroundImage;
    bool randomMode = false;
    // Questions put to a visitor; used only when above 0 and below the number of questions.
    std::int64_t questionCount = 0;
    std::int64_t passRate = 60; // percent of the questions shown
    bool showStartScreen = false;
    std::int64_t timeLimit = 0; // minutes; 0 or less: none

    template <class F>
    void fields(F &f)
    {
        f("questions", questions);
        f("title", title);
        f("description", description);
        f("submitText", submitText);
        f("completedText", completedText);
        f("accentColor", accentColor);
        f("textColor", textColor);
        f("backgroundColor", backgroundColor);
        f("backgroundImage", backgroundImage);
        f("randomMode", randomMode);
        f("questionCount", questionCount);
        f("passRate", passRate);
        f("showStartScreen", showStartScreen);
        f("timeLimit", timeLimit);
    }
    bool operator==(const SurveyComponent &) const = default;
};

extern template class ComponentModel<SurveyComponent, ComponentType::survey>;

} // namespace orv
