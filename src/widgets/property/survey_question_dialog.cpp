/*
 * Edits one survey question in a modal dialog that offers only the single-choice and true/false
 * types. The constructor fills the fields from the given question, or with defaults when none is
 * given. `setType` and `refresh` switch between the options box and the fixed true/false note.
 * `submit` checks the title and options, builds the question into `m_result` and accepts. `edit`
 * runs the dialog and returns what `result` gives, or none if the dialog was destroyed while it
 * was open.
 */
#include "widgets/property/survey_question_dialog.h"

#include "core/ui/app_icons.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/dialog_parts.h"
#include "widgets/property/property_controls.h"
#include "widgets/property/section_label.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace orv {

namespace {

// A plain-text box whose height lies between minLines and maxLines text lines plus 12 pixels. With
// a line spacing of 17 and 4..8 lines, that gives 80..148 pixels. Tab moves the focus instead of
// inserting a tab character.
QPlainTextEdit *linesField(const QString &hint, int minLines, int maxLines, QWidget *parent)
{
    auto *field = new QPlainTextEdit(parent);
    field->setPlaceholderText(hint);
    field->setTabChangesFocus(true);
    const int line = field->fontMetrics().lineSpacing();
    field->setMinimumHeight(line * minLines + 12);
    field->setMaximumHeight(line * maxLines + 12);
    return field;
}

// Draws the caption in the palette's placeholder colour, so it reads as a quiet label above its
// field.
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

SurveyQuestionDialog::SurveyQuestionDialog(const std::optional<SurveyQuestion> &question, QWidget *parent)
    : QDialog(parent), m_original(question)
{
    setObjectName(QStringLiteral("surveyQuestionDialog"));
    QVBoxLayout *layout = beginDialogCard(this, question ? QStringLiteral("编辑题目") : QStringLiteral("添加题目"), false);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    content->setFixedWidth(340);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    // Multiple-choice and text questions cannot be edited as they are. They open as single choice
    // with a notice, and saving stores them in the single-choice form.
    if (question && (question->type == SurveyQuestionType::multiple || question->type == SurveyQuestionType::text)) {
        m_converted = true;
        m_notice = new QLabel(kConversionNotice, content);
        m_notice->setObjectName(QStringLiteral("conversionNotice"));
        m_notice->setWordWrap(true);
        m_notice->setStyleSheet(QStringLiteral(
            "QLabel { background: #FFF3E0; color: #E65100; border: 1px solid #FFCC80; border-radius: 8px; padding: 8px; }"));
        column->addWidget(m_notice);
    }
    // Every type except judge, including the default for a new question, starts as single choice.
    m_type = question && question->type == SurveyQuestionType::judge ? SurveyQuestionType::judge
                                                                      : SurveyQuestionType::single;

    column->addWidget(new SectionLabel(QStringLiteral("基础信息"), content));
    column->addWidget(caption(QStringLiteral("题目"), content));
    m_title = new QLineEdit(question ? question->title : QString(), content);
    m_title->setObjectName(QStringLiteral("questionTitle"));
    m_title->setPlaceholderText(QStringLiteral("请输入题干内容"));
    column->addWidget(m_title);

    auto *row = new QHBoxLayout;
    auto *typeColumn = new QVBoxLayout;
    typeColumn->addWidget(caption(QStringLiteral("题型"), content));
    m_typeBox = new QComboBox(content);
    m_typeBox->addItem(QStringLiteral("单选题"), int(SurveyQuestionType::single));
    m_typeBox->addItem(QStringLiteral("判断题"), int(SurveyQuestionType::judge));
    // Index 0 is single and index 1 is judge, in the order the items were added. `setType` relies
    // on the same mapping.
    m_typeBox->setCurrentIndex(m_type == SurveyQuestionType::judge ? 1 : 0);
    typeColumn->addWidget(m_typeBox);
    row->addLayout(typeColumn, 1);
    auto *requiredColumn = new QVBoxLayout;
    requiredColumn->addWidget(caption(QStringLiteral("必答题"), content));
    // The switch of the property forms: a bare check box hardly shows on the dark theme.
    m_required = new SwitchToggle(content);
    // A new question is required by default.
    m_required->setChecked(question ? question->required : true);
    requiredColumn->addWidget(m_required);
    row->addLayout(requiredColumn);
    column->addLayout(row);

    column->addWidget(new SectionLabel(QStringLiteral("题目内容"), content));
    m_judgeInfo = new QWidget(content);
    m_judgeInfo->setObjectName(QStringLiteral("judgeInfo"));
    {
        auto *info = new QHBoxLayout(m_judgeInfo);
        auto *icon = new QLabel(m_judgeInfo);
        icon->setPixmap(appIcon(AppIconGlyph::info).pixmap(18, 18));
        info->addWidget(icon);
        auto *text = new QLabel(QStringLiteral("判断题选项固定为：正确 / 错误，无需填写选项。"), m_judgeInfo);
        text->setWordWrap(true);
        info->addWidget(text, 1);
        m_judgeInfo->setStyleSheet(QStringLiteral("QWidget#judgeInfo { background: palette(alternate-base); border-radius: 8px; }"));
    }
    column->addWidget(m_judgeInfo);
    m_optionsBox = new QWidget(content);
    {
        auto *options = new QVBoxLayout(m_optionsBox);
        options->setContentsMargins(0, 0, 0, 0);
        options->addWidget(caption(QStringLiteral("选项（每行一个）"), m_optionsBox));
        m_options = linesField(QStringLiteral("第一行对应选项 A\n第二行对应选项 B\n……"), 4, 8, m_optionsBox);
        m_options->setObjectName(QStringLiteral("questionOptions"));
        // One option per line, in stored order.
        m_options->setPlainText(question ? question->options.join(u'\n') : QString());
        options->addWidget(m_options);
    }
    column->addWidget(m_optionsBox);

    column->addWidget(new SectionLabel(QStringLiteral("判分设置"), content));
    column->addWidget(caption(QStringLiteral("正确答案"), content));
    m_answer = new QLineEdit(question ? question->correctAnswer : QString(), content);
    m_answer->setObjectName(QStringLiteral("questionAnswer"));
    column->addWidget(m_answer);
    column->addWidget(caption(QStringLiteral("答案解析（可选）"), content));
    m_explanation = linesField(QStringLiteral("提交后展示给答题者"), 2, 4, content);
    m_explanation->setPlainText(question ? question->explanation : QString());
    column->addWidget(m_explanation);
    column->addStretch();

    scroll->setWidget(content);
    scroll->setMinimumWidth(340 + 16);
    scroll->setMinimumHeight(420);
    layout->addWidget(scroll, 1);

    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("取消"), QStringLiteral("保存"));
    connect(buttons.confirm, &QPushButton::clicked, this, &SurveyQuestionDialog::submit);
    // Changes of the combo box go through `setType`. Because `setType` sets the index only when it
    // differs, the two never call each other in a loop.
    connect(m_typeBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        setType(SurveyQuestionType(m_typeBox->itemData(index).toInt()));
    });
    // Shows the parts for the starting type before the dialog first opens.
    refresh();
    // Deferred to the event loop so that focus is set once the dialog is shown. The guarded
    // pointer skips the call if the title field is gone by then.
    QTimer::singleShot(0, m_title, [title = QPointer<QLineEdit>(m_title)] {
        if (title)
            title->setFocus();
    });
}

std::optional<SurveyQuestion> SurveyQuestionDialog::edit(QWidget *parent, const std::optional<SurveyQuestion> &question)
{
    // Held through QPointer because the dialog can be deleted while `exec` runs, for instance
    // together with its parent. In that case there is nothing left to read.
    QPointer<SurveyQuestionDialog> dialog = new SurveyQuestionDialog(question, parent);
    dialog->exec();
    if (!dialog)
        return std::nullopt;
    std::optional<SurveyQuestion> result = dialog->result();
    delete dialog; // releases the text buffers
    return result;
}

QString SurveyQuestionDialog::answerHint() const
{
    return m_type == SurveyQuestionType::judge ? QStringLiteral("如：正确 / 错误（或 A / B）")
                                               : QStringLiteral("填对应选项字母，如 A / B / C / D");
}

void SurveyQuestionDialog::setType(SurveyQuestionType type)
{
    // Any type other than judge falls back to single, matching the two entries of the combo box.
    m_type = type == SurveyQuestionType::judge ? SurveyQuestionType::judge : SurveyQuestionType::single;
    const int index = m_type == SurveyQuestionType::judge ? 1 : 0;
    if (m_typeBox->currentIndex() != index)
        m_typeBox->setCurrentIndex(index);
    refresh();
}

void SurveyQuestionDialog::refresh()
{
    const bool judge = m_type == SurveyQuestionType::judge;
    // Only one of the true/false note and the options box is visible at a time.
    m_judgeInfo->setVisible(judge);
    m_optionsBox->setVisible(!judge);
    m_answer->setPlaceholderText(answerHint());
}

void SurveyQuestionDialog::submit()
{
    const QString title = m_title->text().trimmed();
    // A title that is empty or only blanks keeps the dialog open and shows a toast.
    if (title.isEmpty()) {
        AppToast::show(QStringLiteral("提示：题目不能为空"));
        return;
    }
    QStringList options;
    if (m_type == SurveyQuestionType::judge) {
        // True/false questions always store these two options, whatever the hidden options box
        // still holds.
        options = {QStringLiteral("正确"), QStringLiteral("错误")};
    } else {
        static const QRegularExpression lineBreak(QStringLiteral("\r?\n"));
        // Splits on LF or CRLF, trims each line and drops the blank ones. The lines " A", "" and "
        // B" give the options A and B. If nothing remains, the dialog stays open.
        for (const QString &line : m_options->toPlainText().split(lineBreak)) {
            if (!line.trimmed().isEmpty())
                options << line.trimmed();
        }
        if (options.isEmpty()) {
            AppToast::show(QStringLiteral("提示：至少需要一个选项"));
            return;
        }
    }
    SurveyQuestion question;
    // An edited question keeps its id. A new one gets "question-" followed by the current time in
    // microseconds since the epoch.
    if (m_original) {
        question.id = m_original->id;
    } else {
        using namespace std::chrono;
        const auto micros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
        question.id = QStringLiteral("question-%1").arg(micros);
    }
    question.title = title;
    // Always single or judge here, even when the original question was multiple or text.
    question.type = m_type;
    question.options = options;
    question.required = m_required->isChecked();
    // Stored as typed apart from trimming; it is not checked against the options.
    question.correctAnswer = m_answer->text().trimmed();
    question.explanation = m_explanation->toPlainText().trimmed();
    // `m_result` is set only here, after every check has passed.
    m_result = question;
    accept();
}

} // namespace orv
