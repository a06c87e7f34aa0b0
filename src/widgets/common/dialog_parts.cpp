/*
 * Builds the common dialog pieces. beginDialogCard sets the title and modality and returns a
 * vertical layout that starts with a large heading. addDialogButtons appends the cancel and
 * confirm row to that layout, and askConfirmation combines the two into a blocking question.
 * beginDialogCard comes first, since the button row is appended at the end of the layout it
 * returns.
 */
#include "widgets/common/dialog_parts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

QVBoxLayout *beginDialogCard(QDialog *dialog, const QString &title, bool closesOnOutsideTap)
{
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    if (closesOnOutsideTap) {
        // As a Qt::Popup the dialog closes on a press outside it, which QDialog handles as a
        // reject.
        dialog->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
        // A frameless card needs its own edge.
        dialog->setObjectName(QStringLiteral("dialogCard"));
        dialog->setStyleSheet(QStringLiteral(
            "QDialog#dialogCard { border: 1px solid palette(mid); border-radius: 12px; }"));
    }
    // The layout is set on the dialog itself, so anything the caller adds to it becomes the
    // dialog's content.
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(4);

    auto *heading = new QLabel(title, dialog);
    QFont font = heading->font();
    font.setPixelSize(20);
    heading->setFont(font);
    layout->addWidget(heading);
    // Separates the heading from whatever the caller adds next.
    layout->addSpacing(12);
    return layout;
}

DialogButtons addDialogButtons(QDialog *dialog, QVBoxLayout *layout, const QString &cancelText,
                               const QString &confirmText)
{
    DialogButtons buttons;
    buttons.cancel = new QPushButton(cancelText, dialog);
    buttons.cancel->setFlat(true);
    buttons.cancel->setStyleSheet(QStringLiteral(
        "QPushButton { border: none; padding: 8px 12px; color: palette(highlight); }"));
    buttons.confirm = new QPushButton(confirmText, dialog);
    buttons.confirm->setStyleSheet(QStringLiteral(
        "QPushButton { border: none; border-radius: 18px; padding: 8px 20px;"
        " background: palette(highlight); color: palette(highlighted-text); }"));
    for (QPushButton *button : {buttons.cancel, buttons.confirm}) {
        // Auto-default is off on both, so neither button becomes the default when it takes focus
        // and Enter presses neither.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // Only cancel is connected here; confirm is left for the caller to wire.
    QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);

    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(buttons.cancel);
    row->addWidget(buttons.confirm);
    layout->addSpacing(16);
    layout->addLayout(row);
    return buttons;
}

bool askConfirmation(QWidget *context, const QString &title, const QString &text, const QString &cancelText,
                     const QString &confirmText, bool closesOnOutsideTap)
{
    // A QPointer because the context may delete the dialog while exec() runs; in that case the
    // answer is false.
    QPointer<QDialog> dialog = new QDialog(context);
    QVBoxLayout *layout = beginDialogCard(dialog, title, closesOnOutsideTap);
    auto *label = new QLabel(text, dialog);
    label->setObjectName(QStringLiteral("confirmationText"));
    label->setWordWrap(true);
    label->setMinimumWidth(320);
    layout->addWidget(label);
    const DialogButtons buttons = addDialogButtons(dialog, layout, cancelText, confirmText);
    QObject::connect(buttons.confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    // exec() blocks in its own event loop until the dialog is accepted, rejected or destroyed.
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog)
        return false;
    // Deleted later, once control is back in the event loop, rather than at once.
    dialog->deleteLater();
    return accepted;
}

} // namespace orv
