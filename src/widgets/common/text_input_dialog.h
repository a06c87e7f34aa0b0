#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace orv {

// The one dialog through which the application asks for a line of text (a name, a path, a
// password), optionally with a second field for a confirmation and a check of the input
// before it closes. Its result is the first field's text, untrimmed; the caller trims and
// judges it.
class TextInputDialog : public QDialog
{
    Q_OBJECT
public:
    // Takes the first field's text and the second field's text (none without a second
    // field); gives an error text, or none when the input is acceptable.
    using Validator = std::function<std::optional<QString>(const QString &text,
                                                           const std::optional<QString> &second)>;

    struct Params
    {
        QString title;
        // Above the first field; none when empty.
        QString label;
        // Shown in the empty first field.
        QString hint;
        // A press outside the dialog cancels it.
        bool closesOnOutsideTap = false;
        // When given, a second field with this label below the first.
        std::optional<QString> secondLabel;
        // Both fields show "•" for each character typed.
        bool obscureText = false;
        QString initialValue;
        QString confirmText = QStringLiteral("确定");
        QString cancelText = QStringLiteral("取消");
        Validator validator;
    };

    explicit TextInputDialog(Params params, QWidget *parent = nullptr);
    ~TextInputDialog() override;

    // Opens the dialog modally and waits: the first field's text when confirmed, nothing
    // when cancelled.
    static std::optional<QString> prompt(QWidget *parent, Params params);

    // The result once the dialog was confirmed.
    const std::optional<QString> &value() const { return m_value; }

    QLineEdit *field() const { return m_field; }
    QLineEdit *secondField() const { return m_secondField; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }

    // What the confirm button does: runs the check; an error keeps the dialog open with its
    // input and shows the error toast "提示：<error>", otherwise the dialog closes with the
    // first field's text.
    void confirm();

private:
    Params m_params;
    QLineEdit *m_field = nullptr;
    QLineEdit *m_secondField = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
    std::optional<QString> m_value;
};

} // namespace orv
