#pragma once

#include "models/components/survey_question.h"

#include <QWidget>

#include <functional>

class QPlainTextEdit;

namespace orv {

class SurveyOptionTile;

// One question: its number, title, type badge, then the option tiles or the text field,
// and once revealed the marks of right and wrong and the feedback banner. Holds no state of
// the attempt; choices and typing go back through the callbacks.
class SurveyQuestionCard : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        SurveyQuestion question;
        int index = 0;
        bool enabled = true;
        bool revealed = false;
        QStringList answers;
        QColor accent;
        QColor textColor;
        std::function<void(const QString &option)> onChoice;
        std::function<void(const QString &text)> onText;
    };

    explicit SurveyQuestionCard(Params params, QWidget *parent = nullptr);

    int index() const { return m_params.index; }
    QList<SurveyOptionTile *> tiles() const { return m_tiles; }
    QPlainTextEdit *textField() const { return m_field; }
    // New answers of an unrevealed card: the tiles follow, a text field keeps its text.
    void setAnswers(const QStringList &answers);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *makeBanner(bool correct);

    Params m_params;
    QList<SurveyOptionTile *> m_tiles;
    QPlainTextEdit *m_field = nullptr;
};

} // namespace orv
