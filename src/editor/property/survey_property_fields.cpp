// The fields of the survey and the signature pad.

#include "editor/property/specific_property_form.h"

#include "controllers/editor_controller.h"
#include "core/debug_print.h"
#include "core/ui/app_icons.h"
#include "models/components/survey_component.h"
#include "widgets/property/media_source_controls.h"
#include "widgets/property/survey_question_list_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

namespace orv {

namespace {

// The outlined look shared by the question-list button and the library pick button; the border
// takes the palette's mid colour, so it follows the active palette.
const QString kOutlined =
    QStringLiteral("QPushButton { border: 1px solid palette(mid); border-radius: 8px; padding: 6px 10px; }");

// "题目列表（N 题）": opens the question list of the survey.
PropertyField questionsField()
{
    // The widget is made from the stored "questions" value; anything that is not an array counts
    // as 0 questions, so a missing or malformed list shows "题目列表（0 题）".
    return customField(QStringLiteral("questions"), [](const Json &value, SpecificPropertyForm &form) -> QWidget * {
        const qsizetype count = value.is_array() ? qsizetype(value.size()) : 0;
        auto *button = new QPushButton(appIcon(AppIconGlyph::formatListNumbered),
                                       QStringLiteral("题目列表（%1 题）").arg(count));
        button->setObjectName(QStringLiteral("surveyQuestionsButton"));
        button->setStyleSheet(kOutlined);
        // The form is the connection's context, so the slot is dropped together with the form; the
        // opening runs under runGuarded with its own message prefix.
        QObject::connect(button, &QPushButton::clicked, &form, [&form] {
            runGuarded(QStringLiteral("题目列表打开失败: "), [&] { form.showSurveyQuestionList(); });
        });
        return button;
    });
}

// The background image: its text, the library pick and, while one is set, the clear button.
PropertyField backgroundImageField()
{
    return customField(QStringLiteral("backgroundImage"), [](const Json &value, SpecificPropertyForm &form) -> QWidget * {
        const QString image = jsonString(value);
        // Each typed text goes through write under the single key "backgroundImage", which takes
        // the plain patch route rather than the nested one.
        auto *text = new PropertyTextField(QStringLiteral("背景图片"), image, [&form](const QString &typed) {
            form.write(QStringLiteral("backgroundImage"), typed.toStdString());
        });
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *pick = new QPushButton(appIcon(AppIconGlyph::photoLibrary), QStringLiteral("从素材库选择背景"));
        pick->setStyleSheet(kOutlined);
        QObject::connect(pick, &QPushButton::clicked, pick, [&form, pick] {
            runGuarded(QStringLiteral("素材选择失败: "), [&] {
                // The target is captured before the library dialog opens, and the patch names it,
                // so a picked image goes to the component selected at the click. Only the first
                // picked path is used; an empty pick or no captured component writes nothing.
                const std::optional<PropertyTarget> target = form.context().properties.captureComponent();
                const QStringList picked = MediaSourceDialogs::current().pickFromLibrary(
                    pick, {MaterialLibraryType::image}, MaterialLibraryType::image, false);
                if (!picked.isEmpty() && target)
                    form.patch(Json{{"backgroundImage", picked.first().toStdString()}}, target);
            });
        });
        line->addWidget(pick, 1);
        // A value that is blank after trimming counts as no image, so for a whitespace-only path
        // no clear button is added; clearing writes an empty string.
        if (!image.trimmed().isEmpty()) {
            auto *clear = new QToolButton;
            clear->setObjectName(QStringLiteral("clearBackground"));
            clear->setIcon(appIcon(AppIconGlyph::close));
            clear->setToolTip(QStringLiteral("清除背景"));
            QObject::connect(clear, &QToolButton::clicked, &form,
                             [&form] { form.write(QStringLiteral("backgroundImage"), ""); });
            line->addWidget(clear);
        }
        return new PropertyGroup(QString(), {text, row}, true);
    });
}

} // namespace

void SpecificPropertyForm::showSurveyQuestionList()
{
    // Only a SurveyComponent with a capturable component target opens the dialog; for any other
    // type, or with nothing captured, the call does nothing.
    const auto *survey = dynamic_cast<const SurveyComponent *>(m_component.get());
    const std::optional<PropertyTarget> target = m_context.properties.captureComponent();
    if (!survey || !target)
        return;
    // Every change of the list is written at once to the survey the dialog was opened on;
    // the form itself is refreshed meanwhile.
    PropertyController &properties = m_context.properties;
    EditorController &editor = m_context.editor;
    // properties and editor are captured by reference and the target by value, so each callback
    // patches the survey captured here rather than whatever m_component holds later. Each change
    // turns the whole list into JSON with toJson and writes it as one "questions" patch;
    // markChanged runs only when the patch reports a change.
    SurveyQuestionListDialog::open(this, survey->questions, [&properties, &editor, target](const QList<SurveyQuestion> &list) {
        Json questions = Json::array();
        for (const SurveyQuestion &question : list)
            questions.push_back(question.toJson());
        if (properties.patchComponent(Json{{"questions", questions}}, target))
            editor.markChanged();
    });
}

PropertyFieldTable SpecificPropertyForm::surveyFields()
{
    // The controls follow this order. The question button comes first and the background image
    // last, and each 0 written to timeLimit or questionCount carries the meaning its label gives.
    return {questionsField(),
            switchField(QStringLiteral("开启开始答题首页"), QStringLiteral("showStartScreen")),
            rangeField(QStringLiteral("答题时间（分钟，0=不限）"), QStringLiteral("timeLimit"), 0, 999, true),
            switchField(QStringLiteral("随机打乱题目顺序"), QStringLiteral("randomMode")),
            rangeField(QStringLiteral("出题数量（0=全部）"), QStringLiteral("questionCount"), 0, 999, true),
            rangeField(QStringLiteral("及格比例（%）"), QStringLiteral("passRate"), 0, 100, true),
            textField(QStringLiteral("问卷标题"), QStringLiteral("title")),
            textField(QStringLiteral("问卷说明"), QStringLiteral("description"), {.multiline = true}),
            textField(QStringLiteral("提交按钮文字"), QStringLiteral("submitText")),
            textField(QStringLiteral("提交成功提示"), QStringLiteral("completedText")),
            colorField(QStringLiteral("主题色"), QStringLiteral("accentColor")),
            colorField(QStringLiteral("文字颜色"), QStringLiteral("textColor")),
            colorField(QStringLiteral("背景颜色"), QStringLiteral("backgroundColor")),
            backgroundImageField()};
}

PropertyFieldTable SpecificPropertyForm::signatureFields()
{
    // penWidth is a range from 1 to 12, so a pen can never be given zero width here.
    return {colorField(QStringLiteral("画笔颜色"), QStringLiteral("penColor")),
            rangeField(QStringLiteral("画笔粗细"), QStringLiteral("penWidth"), 1, 12, false),
            colorField(QStringLiteral("签字背景"), QStringLiteral("backgroundColor")),
            textField(QStringLiteral("提示文字"), QStringLiteral("hintText")),
            textField(QStringLiteral("确认按钮文字"), QStringLiteral("confirmText")),
            switchField(QStringLiteral("显示清除按钮"), QStringLiteral("showClearButton")),
            switchField(QStringLiteral("显示确认按钮"), QStringLiteral("showConfirmButton"))};
}

} // namespace orv
