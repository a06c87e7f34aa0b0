#pragma once

#include "models/components/survey_question.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace orv {

// Edits one survey question: "添加题目" without a question, "编辑题目" with one. Offers the
// types single and judge only; a multiple or text question opens as single with a notice
// that saving converts it.
class SurveyQuestionDialog : public QDialog
{
    Q_OBJECT
public:
    static inline const QString kConversionNotice =
        QStringLiteral("该题原题型（多选/文字）当前仅支持单选题与判断题，保存后将转为单选题。");

    explicit SurveyQuestionDialog(const std::optional<SurveyQuestion> &question, QWidget *parent = nullptr);

    // Runs the dialog modally: the saved question, or none when cancelled.
    static std::optional<SurveyQuestion> edit(QWidget *parent, const std::optional<SurveyQuestion> &question);

    // The options hint for the chosen type.
    QString answerHint() const;
    // Checks the fields and closes with the question; a notice "提示：…" keeps it open.
    void submit();
    const std::optional<SurveyQuestion> &result() const { return m_result; }

    SurveyQuestionType type() const { return m_type; }
    void setType(SurveyQuestionType type);
    bool conversionFlag() const { return m_converted; }

    QLineEdit *titleField() const { return m_title; }
    QComboBox *typeBox() const { return m_typeBox; }
    QCheckBox *requiredSwitch() const { return m_required; }
    QPlainTextEdit *optionsField() const { return m_options; }
    QLineEdit *answerField() const { return m_answer; }
    QPlainTextEdit *explanationField() const { return m_explanation; }
    // Null unless the conversion flag is set.
    QLabel *conversionNotice() const { return m_notice; }
    QWidget *judgeInfo() const { return m_judgeInfo; }

private:
    void refresh();

    std::optional<SurveyQuestion> m_original;
    std::optional<SurveyQuestion> m_result;
    SurveyQuestionType m_type = SurveyQuestionType::single;
    bool m_converted = false;
    QLabel *m_notice = nullptr;
    QLineEdit *m_title = nullptr;
    QComboBox *m_typeBox = nullptr;
    QCheckBox *m_required = nullptr;
    QWidget *m_optionsBox = nullptr;
    QPlainTextEdit *m_options = nullptr;
    QWidget *m_judgeInfo = nullptr;
    QLineEdit *m_answer = nullptr;
    QPlainTextEdit *m_explanation = nullptr;
};

} // namespace orv
