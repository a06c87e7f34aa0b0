#pragma once

#include <QString>

class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace orv {

// The pieces every small dialog of the application is made of: a card layout with its
// title, and a row of a flat cancel button and an emphasised confirm button at the right.
struct DialogButtons
{
    QPushButton *cancel = nullptr;
    QPushButton *confirm = nullptr;
};

// The dialog's layout with the title on top; `closesOnOutsideTap` makes the dialog a
// frameless popup that a press outside it closes as a cancel.
QVBoxLayout *beginDialogCard(QDialog *dialog, const QString &title, bool closesOnOutsideTap);
// The buttons at the foot of the layout; cancel rejects the dialog, confirm is the caller's.
// Neither acts as the default button, so Enter in a field submits nothing.
DialogButtons addDialogButtons(QDialog *dialog, QVBoxLayout *layout, const QString &cancelText,
                               const QString &confirmText);
// A modal question: the title, the text and the two buttons; true only when the confirm
// button was pressed (cancel, Escape, a press outside or the parent going away: false).
bool askConfirmation(QWidget *context, const QString &title, const QString &text, const QString &cancelText,
                     const QString &confirmText, bool closesOnOutsideTap = false);

} // namespace orv
