#pragma once

#include "models/components/survey_question.h"

#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QStackedWidget;

namespace orv {
class ModalOverlay;
}

namespace orv {

// The questions of a survey on a dark card over the window: list, add, edit, delete, delete
// all and import from an .xlsx workbook. Works on its own copy and hands every change at once
// to the callback, so closing it (a tap outside or Escape) never loses one.
class SurveyQuestionListDialog : public QWidget
{
    Q_OBJECT
public:
    enum class ImportChoice { cancel, replace, append };
    using ChangeCallback = std::function<void(const QList<SurveyQuestion> &)>;

    static constexpr QRgb kSurfaceColor = 0xFF24252B;

    SurveyQuestionListDialog(QList<SurveyQuestion> questions, ChangeCallback onChanged, QWidget *parent = nullptr);

    // Shows the card modally over the window of `context`; it closes by a tap beside it or Escape.
    static ModalOverlay *open(QWidget *context, QList<SurveyQuestion> questions, ChangeCallback onChanged);

    const QList<SurveyQuestion> &questions() const { return m_questions; }
    QString titleText() const;
    QLabel *titleLabel() const { return m_title; }
    QListWidget *list() const { return m_list; }

    void add();
    void edit(int index);
    void remove(int index);
    void deleteAll();
    // Picks an .xlsx file, reads it on a worker and asks how to take the questions.
    void import();
    // The last step of the import: asks "追加" / "替换现有" / "取消" and applies the answer.
    void takeImported(const QList<SurveyQuestion> &parsed);
    // The three-way question of the import; cancel also when dismissed.
    static ImportChoice askImportChoice(QWidget *parent, int count);

signals:
    // An import finished (taken, refused or cancelled).
    void importFinished();

private:
    void setQuestions(QList<SurveyQuestion> questions);
    void refresh();

    QList<SurveyQuestion> m_questions;
    ChangeCallback m_onChanged;
    QLabel *m_title = nullptr;
    QStackedWidget *m_stack = nullptr;
    QListWidget *m_list = nullptr;
};

} // namespace orv
