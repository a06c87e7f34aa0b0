#pragma once

#include "widgets/component_system/views/survey/survey_judging.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace orv {

struct SurveyComponent;

// The end of a scored quiz: a summary card (score ring, counts, pass mark, "重新答题")
// above a review of every question with the visitor's answer and the key.
class SurveyResultView : public QWidget
{
    Q_OBJECT
public:
    SurveyResultView(const SurveyComponent &component, const QList<SurveyQuestion> &questions,
                     const SurveyAnswers &answers, int correctCount, bool interactive,
                     std::function<void()> onRestart, QWidget *parent = nullptr);

    const SurveyScore &score() const { return m_score; }
    QPushButton *restartButton() const { return m_restart; }

private:
    QWidget *makeSummary(const SurveyComponent &component, bool interactive, std::function<void()> onRestart);
    QWidget *makeReviewTile(const SurveyQuestion &question, int index, const QStringList &answers,
                            const QColor &textColor);

    SurveyScore m_score;
    QPushButton *m_restart = nullptr;
};

} // namespace orv
