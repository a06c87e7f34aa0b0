#pragma once

#include <QScrollArea>

#include <functional>

class QVBoxLayout;

namespace orv {

// The questionnaire's scrolling list of question cards, built as they come into view: the
// cards that fill the viewport and a margin below it at first, more as the visitor
// scrolls near the end of what is built. A thousand questions so open at once.
class SurveyCardList : public QScrollArea
{
    Q_OBJECT
public:
    // Cards built beyond the bottom of the viewport, in viewport heights.
    static constexpr double kMarginScreens = 1.0;

    SurveyCardList(int count, std::function<QWidget *(int index)> build, QWidget *parent = nullptr);

    int builtCount() const { return int(m_cards.size()); }
    const QList<QWidget *> &cards() const { return m_cards; }
    // Builds cards until index is built (used to reach a card directly).
    void ensureBuilt(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fill();
    void buildNext();

    int m_count;
    std::function<QWidget *(int)> m_build;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    QList<QWidget *> m_cards;
    int m_builtHeight = 0;
    bool m_filling = false;
};

} // namespace orv
