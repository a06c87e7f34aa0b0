#pragma once

#include <QWidget>

#include <functional>

namespace orv {

class SurveyAttempt;

// The quiz's question list: a modal sheet over the whole window, rising from its bottom
// edge, at most 70 % of the window high. A row per question shows its number badge (current,
// answered or open), title, type and whether it is answered; a tap on a row closes the
// sheet and jumps there, a tap beside the sheet only closes it.
class SurveyQuestionSheet : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kMaxHeightShare = 0.7;

    // Lies over host (the window) until closed; deletes itself when closed.
    SurveyQuestionSheet(const SurveyAttempt &attempt, QWidget *host, std::function<void(int)> onPick);

    QWidget *sheet() const { return m_sheet; }
    QList<QWidget *> rows() const { return m_rows; }
    // What a tap on a row does.
    void pick(int index);
    void dismiss();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void place();

    std::function<void(int)> m_onPick;
    QWidget *m_sheet = nullptr;
    QList<QWidget *> m_rows;
};

} // namespace orv
