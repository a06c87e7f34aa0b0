#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace orv {

struct SurveyComponent;

// The end of a questionnaire (or of a quiz with nothing scorable): a green check, the
// component's completed text and, when given a restart action, "重新填写".
class SurveyCompletedView : public QWidget
{
    Q_OBJECT
public:
    SurveyCompletedView(const SurveyComponent &component, std::function<void()> onRestart,
                        QWidget *parent = nullptr);

    QPushButton *restartButton() const { return m_restart; }

private:
    QPushButton *m_restart = nullptr;
};

} // namespace orv
