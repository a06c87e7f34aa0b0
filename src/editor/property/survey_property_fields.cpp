#include "editor/property/property_field_helpers.h"

#include "controllers/editor_controller.h"
#include "core/debug_print.h"
#include "core/ui/app_icons.h"
#include "models/components/signature_component.h"
#include "models/components/survey_component.h"
#include "widgets/property/media_source_controls.h"
#include "widgets/property/survey_question_list_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

namespace orv {

using namespace fields;

void SpecificPropertyForm::showSurveyQuestionList(const SurveyComponent &survey)
{
    const std::optional<PropertyTarget> target = m_context.properties.captureComponent();
    if (!target)
        return;
    // Every change of the list is written at once to the survey the dialog was opened on;
    // the form itself is rebuilt meanwhile.
    PropertyController &properties = m_context.properties;
    EditorController &editor = m_context.editor;
    SurveyQuestionListDialog::open(this, survey.questions, [&properties, &editor, target](const QList<SurveyQuestion> &list) {
        Json questions = Json::array();
        for (const SurveyQuestion &question : list)
            questions.push_back(question.toJson());
        if (properties.patchComponent(Json{{"questions", questions}}, target))
            editor.markChanged();
    });
}

QList<QWidget *> SpecificPropertyForm::surveyFields(const SurveyComponent &survey)
{
    auto *list = new QPushButton(appIcon(AppIconGlyph::formatListNumbered),
                                 QStringLiteral("题目列表（%1 题）").arg(survey.questions.size()));
    list->setObjectName(QStringLiteral("surveyQuestionsButton"));
    list->setStyleSheet(QStringLiteral(
        "QPushButton { border: 1px solid palette(mid); border-radius: 8px; padding: 6px 10px; }"));
    connect(list, &QPushButton::clicked, this, [this] {
        runGuarded(QStringLiteral("题目列表打开失败: "), [&] {
            if (const auto *current = dynamic_cast<const SurveyComponent *>(m_component.get()))
                showSurveyQuestionList(*current);
        });
    });

    // The background image: its text, the library pick and, while one is set, the clear button.
    auto *pickRow = new QWidget;
    auto *row = new QHBoxLayout(pickRow);
    row->setContentsMargins(0, 0, 0, 0);
    auto *pick = new QPushButton(appIcon(AppIconGlyph::photoLibrary), QStringLiteral("从素材库选择背景"));
    pick->setStyleSheet(list->styleSheet());
    connect(pick, &QPushButton::clicked, this, [this, pick] {
        runGuarded(QStringLiteral("素材选择失败: "), [&] {
            const std::optional<PropertyTarget> target = m_context.properties.captureComponent();
            const QStringList picked =
                MediaSourceDialogs::current().pickFromLibrary(pick, {MaterialLibraryType::image}, MaterialLibraryType::image, false);
            if (!picked.isEmpty() && target)
                patch(Json{{"backgroundImage", picked.first().toStdString()}}, target);
        });
    });
    row->addWidget(pick, 1);
    if (!survey.backgroundImage.trimmed().isEmpty()) {
        auto *clear = new QToolButton;
        clear->setObjectName(QStringLiteral("clearBackground"));
        clear->setIcon(appIcon(AppIconGlyph::close));
        clear->setToolTip(QStringLiteral("清除背景"));
        connect(clear, &QToolButton::clicked, this, [this] { patch(Json{{"backgroundImage", ""}}); });
        row->addWidget(clear);
    }
    auto *background = new PropertyGroup(
        QString(), {text(*this, QStringLiteral("背景图片"), survey.backgroundImage, "backgroundImage"), pickRow}, true);

    return {list,
            toggle(*this, QStringLiteral("开启开始答题首页"), survey.showStartScreen, "showStartScreen"),
            whole(*this, QStringLiteral("答题时间（分钟，0=不限）"), double(survey.timeLimit), "timeLimit", 0, 999),
            toggle(*this, QStringLiteral("随机打乱题目顺序"), survey.randomMode, "randomMode"),
            whole(*this, QStringLiteral("出题数量（0=全部）"), double(survey.questionCount), "questionCount", 0, 999),
            whole(*this, QStringLiteral("及格比例（%）"), double(survey.passRate), "passRate", 0, 100),
            text(*this, QStringLiteral("问卷标题"), survey.title, "title"),
            text(*this, QStringLiteral("问卷说明"), survey.description, "description", {.multiline = true}),
            text(*this, QStringLiteral("提交按钮文字"), survey.submitText, "submitText"),
            text(*this, QStringLiteral("提交成功提示"), survey.completedText, "completedText"),
            color(*this, QStringLiteral("主题色"), survey.accentColor, "accentColor"),
            color(*this, QStringLiteral("文字颜色"), survey.textColor, "textColor"),
            color(*this, QStringLiteral("背景颜色"), survey.backgroundColor, "backgroundColor"),
            background};
}

QList<QWidget *> SpecificPropertyForm::signatureFields(const SignatureComponent &signature)
{
    return {color(*this, QStringLiteral("画笔颜色"), signature.penColor, "penColor"),
            number(*this, QStringLiteral("画笔粗细"), signature.penWidth, "penWidth", 1, 12),
            color(*this, QStringLiteral("签字背景"), signature.backgroundColor, "backgroundColor"),
            text(*this, QStringLiteral("提示文字"), signature.hintText, "hintText"),
            text(*this, QStringLiteral("确认按钮文字"), signature.confirmText, "confirmText"),
            toggle(*this, QStringLiteral("显示清除按钮"), signature.showClearButton, "showClearButton"),
            toggle(*this, QStringLiteral("显示确认按钮"), signature.showConfirmButton, "showConfirmButton")};
}

} // namespace orv
