#include "widgets/common/text_input_dialog.h"

#include "widgets/common/app_toast.h"

#include <QHBoxLayout>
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
    auto *caption = new QLabel(label, parent);
    auto *field = new QLineEdit(parent);
    caption->setBuddy(field);
    if (obscure) {
        field->setEchoMode(QLineEdit::Password);
        field->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    }
    layout->addWidget(caption);
    layout->addWidget(field);
    return field;
}

} // namespace

TextInputDialog::TextInputDialog(Params params, QWidget *parent)
    : QDialog(parent), m_params(std::move(params))
{
    setWindowTitle(m_params.title);
    setModal(true);
    setMinimumWidth(kDialogWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(4);

    auto *title = new QLabel(m_params.title, this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(20);
    title->setFont(titleFont);
    layout->addWidget(title);
    layout->addSpacing(12);

    m_field = addField(layout, m_params.label, m_params.obscureText, this);
    m_field->setText(m_params.initialValue);
    if (m_params.secondLabel) {
        layout->addSpacing(8);
        m_secondField = addField(layout, *m_params.secondLabel, m_params.obscureText, this);
        connect(m_secondField, &QLineEdit::returnPressed, this, &TextInputDialog::confirm);
    }

    m_cancel = new QPushButton(m_params.cancelText, this);
    m_cancel->setFlat(true);
    m_cancel->setStyleSheet(QStringLiteral(
        "QPushButton { border: none; padding: 8px 12px; color: palette(highlight); }"));
    m_confirm = new QPushButton(m_params.confirmText, this);
    m_confirm->setStyleSheet(QStringLiteral(
        "QPushButton { border: none; border-radius: 18px; padding: 8px 20px;"
        " background: palette(highlight); color: palette(highlighted-text); }"));
    // Enter confirms only in the second field; the buttons never act as the default.
    for (QPushButton *button : {m_cancel, m_confirm}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &TextInputDialog::confirm);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    layout->addSpacing(16);
    layout->addLayout(buttons);

    m_field->setFocus();
}

TextInputDialog::~TextInputDialog() = default;

void TextInputDialog::confirm()
{
    const QString text = m_field->text();
    if (m_params.validator) {
        std::optional<QString> second;
        if (m_secondField)
            second = m_secondField->text();
        if (const std::optional<QString> error = m_params.validator(text, second)) {
            AppToast::showError(QStringLiteral("提示：") + *error);
            return;
        }
    }
    m_value = text;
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
    delete dialog.data();
    return value;
}

} // namespace orv
