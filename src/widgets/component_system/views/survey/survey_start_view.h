#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace orv {

struct SurveyComponent;

// The quiz's start screen: a card with the title, the description, the rule chips (count,
// time limit, pass mark) and "开始答题", or a preview note where nothing can be answered.
class SurveyStartView : public QWidget
{
    Q_OBJECT
public:
    SurveyStartView(const SurveyComponent &component, int questionCount, bool interactive,
                    std::function<void()> onStart, QWidget *parent = nullptr);

    QPushButton *startButton() const { return m_start; }

private:
    QPushButton *m_start = nullptr;
};

} // namespace orv
