/*
 * Builds the text prompt on the shared dialog card and buttons, with one or two line edits.
 * confirm runs the optional validator over both fields. It then either shows an error toast and
 * stays open, or stores the first field's text and accepts. prompt wraps construction, exec and
 * cleanup into one blocking call, which yields the stored value only on acceptance.
 */
#include "widgets/common/text_input_dialog.h"

#include "widgets/common/app_toast.h"
#include "widgets/common/dialog_parts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

namespace {

constexpr int kDialogWidth = 360;

QLineEdit *addField(QVBoxLayout *layout, const QString &label, bool obscure, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    if (!label.isEmpty()) {
        auto *caption = new QLabel(label, parent);
        caption->setBuddy(field);
        layout->addWidget(caption);
    }
    if (obscure) {
        field->setEchoMode(QLineEdit::Password);
        // Character 8226 is the bullet "•" that stands for each hidden character.
        field->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    }
    layout->addWidget(field);
    return field;
}

} // namespace

TextInputDialog::TextInputDialog(Params params, QWidget *parent)
    : QDialog(parent), m_params(std::move(params))
{
    setMinimumWidth(kDialogWidth);
    QVBoxLayout *layout = beginDialogCard(this, m_params.title, m_params.closesOnOutsideTap);

    m_field = addField(layout, m_params.label, m_params.obscureText, this);
    m_field->setText(m_params.initialValue);
    m_field->setPlaceholderText(m_params.hint);
    if (m_params.secondLabel) {
        layout->addSpacing(8);
        m_secondField = addField(layout, *m_params.secondLabel, m_params.obscureText, this);
        connect(m_secondField, &QLineEdit::returnPressed, this, &TextInputDialog::confirm);
    }

    // Enter confirms only in the second field.
    const DialogButtons buttons = addDialogButtons(this, layout, m_params.cancelText, m_params.confirmText);
    m_cancel = buttons.cancel;
    m_confirm = buttons.confirm;
    connect(m_confirm, &QPushButton::clicked, this, &TextInputDialog::confirm);

    m_field->setFocus();
}

TextInputDialog::~TextInputDialog() = default;

void TextInputDialog::confirm()
{
    const QString text = m_field->text();
    if (m_params.validator) {
        std::optional<QString> second;
        // second stays empty when there is no second field, which lets the validator tell the two
        // forms apart.
        if (m_secondField)
            second = m_secondField->text();
        if (const std::optional<QString> error = m_params.validator(text, second)) {
            AppToast::showError(QStringLiteral("提示：") + *error);
            return;
        }
    }
    m_value = text;
    // m_value is set before accept, so value() is ready by the time exec returns.
    accept();
}

std::optional<QString> TextInputDialog::prompt(QWidget *parent, Params params)
{
    // On the heap: a parent destroyed while the dialog is open takes the dialog with it,
    // and the wait then ends as a cancel.
    QPointer<TextInputDialog> dialog = new TextInputDialog(std::move(params), parent);
    const int result = dialog->exec();
    if (!dialog)
        return std::nullopt;
    std::optional<QString> value;
    if (result == QDialog::Accepted)
        value = dialog->value();
    // The dialog is deleted here rather than left to its parent, so repeated prompts on one parent
    // do not pile up hidden dialogs.
    delete dialog.data();
    return value;
}

} // namespace orv
