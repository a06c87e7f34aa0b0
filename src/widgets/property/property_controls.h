#pragma once

#include "models/json_readers.h"

#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace orv {

// The controls the property forms and item dialogs are built from. Each shows the value its
// owner passes in and reports an edit through its callback; none reads or writes the program.
//
// Forms are built anew from the stored values after every change. Rather than replacing the
// controls, the form hands each one its fresh counterpart (`adoptFrom`): the control takes the
// new value and callback under its own rules (a focused text keeps what is being typed) and
// the form keeps the old widget. A control that cannot adopt the other one is replaced.
class AdoptingControl
{
public:
    virtual ~AdoptingControl() = default;
    // Takes the value, options and callback of a control built the same way; false when
    // `fresh` is another kind of control or one that cannot be carried over.
    virtual bool adoptFrom(QWidget &fresh) = 0;
};

// A section of controls: collapsible under a header with its title, open at first; flat:
// the children only, stretched to the full width.
class PropertyGroup : public QWidget, public AdoptingControl
{
    Q_OBJECT
public:
    static constexpr int kScrollDelayMs = 500;

    PropertyGroup(const QString &title, const QList<QWidget *> &children, bool flat = false,
                  QWidget *parent = nullptr);

    QString title() const { return m_title; }
    bool isFlat() const { return m_flat; }
    bool isOpen() const;
    void setOpen(bool open);
    QList<QWidget *> children() const { return m_children; }
    // Adopts the fresh children into the present ones in order, replacing those that
    // cannot adopt; the fresh group is left empty or holding the replaced controls.
    bool adoptFrom(QWidget &fresh) override;
    // Scrolls the nearest scroll area so that the whole group (or as much as fits) shows.
    void autoScrollIntoView();

private:
    void setChildren(const QList<QWidget *> &children);

    QString m_title;
    bool m_flat = false;
    QToolButton *m_header = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    QList<QWidget *> m_children;
};

// A check box drawn as a switch: a track filled with the accent colour when on, outlined when
// off, and a round knob on the side of its state; it shows on dark and light themes alike.
class SwitchToggle final : public QCheckBox
{
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

    QSize sizeHint() const override { return {40, 22}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool hitButton(const QPoint &point) const override { return rect().contains(point); }
    void paintEvent(QPaintEvent *event) override;
};

class PropertySwitch : public QWidget, public AdoptingControl
{
    Q_OBJECT
public:
    PropertySwitch(const QString &label, bool value, std::function<void(bool)> onChanged,
                   QWidget *parent = nullptr);
    QCheckBox *toggle() const { return m_toggle; }
    bool adoptFrom(QWidget &fresh) override;

private:
    QString m_label;
    bool m_value;
    std::function<void(bool)> m_onChanged;
    QCheckBox *m_toggle = nullptr;
    QLabel *m_caption = nullptr;
};

// A dropdown over keys with their texts, in the given order. Keys are compared as QVariant
// (enumeration value names, texts or numbers).
class PropertyDropdown : public QWidget, public AdoptingControl
{
    Q_OBJECT
public:
    using Options = QList<QPair<QVariant, QString>>;

    PropertyDropdown(const QString &label, const std::optional<QVariant> &value, const Options &options,
                     std::function<void(const QVariant &)> onChanged, QWidget *parent = nullptr);
    QComboBox *combo() const { return m_combo; }
    bool adoptFrom(QWidget &fresh) override;

private:
    void show(const std::optional<QVariant> &value, const Options &options);

    QString m_label;
    Options m_options;
    std::function<void(const QVariant &)> m_onChanged;
    QComboBox *m_combo = nullptr;
    QLabel *m_caption = nullptr;
};

// A dropdown of font families; the empty family is "系统默认". A family outside the list is
// listed first.
class PropertyFontField : public PropertyDropdown
{
    Q_OBJECT
public:
    static const QStringList &fontFamilies();
    static Options optionsFor(const QString &value);

    PropertyFontField(const QString &label, const QString &value, std::function<void(const QString &)> onChanged,
                      QWidget *parent = nullptr);
};

struct PropertyTextFieldOptions
{
    bool multiline = false;
    std::optional<int> maxLength;
    // Reports every change while typing (taken when the field is created).
    bool live = false;
};

// A text field: single-line reports on Enter (always) and on focus loss (when changed);
// multi-line (3 to 6 lines, Enter breaks the line) on focus loss only; live on each change.
// Texts are reported as typed.
class PropertyTextField : public QWidget, public AdoptingControl
{
    Q_OBJECT
public:
    PropertyTextField(const QString &label, const QString &value, std::function<void(const QString &)> onChanged,
                      PropertyTextFieldOptions options = {}, QWidget *parent = nullptr);

    QString text() const;
    // The editor: a QLineEdit, or a QPlainTextEdit when multi-line.
    QWidget *editor() const { return m_editor; }
    bool adoptFrom(QWidget &fresh) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setShownText(const QString &text);
    void report(bool onlyWhenChanged);

    QString m_value;
    std::function<void(const QString &)> m_onChanged;
    PropertyTextFieldOptions m_options;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_lines = nullptr;
    QWidget *m_editor = nullptr;
    QLabel *m_caption = nullptr;
};

// The pure steps of the number field.
struct PropertyNumberFieldState
{
    // What a change of the text does: the text to put in its place, and the value to report.
    struct Step
    {
        std::optional<QString> text;
        std::optional<double> report;
    };

    // An integer without point, any other number with two decimals; 0 for -0.
    static QString format(double value);
    // Optional minus, digits with an optional point (also "1." and ".5"); none for anything
    // else, and for numbers too large to be finite.
    static std::optional<double> parse(const QString &text);
    // The larger of min and the smaller of value and max; absent bounds are infinite.
    static double clamp(double value, std::optional<double> min, std::optional<double> max);
    // While typing: above max becomes max, a negative number becomes min (when there is
    // one), and the limited value is always reported.
    static Step handleChanged(const QString &text, std::optional<double> min, std::optional<double> max);
    // On Enter and focus loss: the clamped value, reported only when it differs from `value`.
    static Step commitClamped(const QString &text, double value, std::optional<double> min,
                              std::optional<double> max);
};

class PropertyNumberField : public QWidget, public AdoptingControl
{
    Q_OBJECT
public:
    PropertyNumberField(const QString &label, double value, std::function<void(double)> onChanged,
                        std::optional<double> min = {}, std::optional<double> max = {}, QWidget *parent = nullptr);

    QLineEdit *editor() const { return m_edit; }
    // Off: the typed number is reported on Enter and focus loss only, for values whose
    // intermediate numbers would do harm (a maximum passing through 2 on the way to 200).
    void setReportWhileTyping(bool report) { m_reportWhileTyping = report; }
    bool adoptFrom(QWidget &fresh) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply(const PropertyNumberFieldState::Step &step);
    void commit();

    double m_value;
    bool m_reportWhileTyping = true;
    std::function<void(double)> m_onChanged;
    std::optional<double> m_min;
    std::optional<double> m_max;
    QString m_shownText;
    bool m_applying = false;
    QLineEdit *m_edit = nullptr;
    QLabel *m_caption = nullptr;
};

// A button showing a stored moment ("2026-08-14 09:30") or the label with "（点击选择）";
// pressing it picks a date and then a time. The clear button reports the empty text.
class PropertyDateTimeField : public QWidget, public AdoptingControl
{
    Q_OBJECT
public:
    static constexpr qint64 kDefaultOffsetSeconds = 86400;

    PropertyDateTimeField(const QString &label, const QString &value, std::function<void(const QString &)> onChanged,
                          QWidget *parent = nullptr);

    // An ISO-8601 date or date-time ("T" or a blank between), in local time; invalid when
    // the text is none.
    static QDateTime parseMoment(const QString &value);
    // 2026-08-14T09:30:00.000
    static QString isoText(const QDateTime &local);

    QPushButton *button() const { return m_button; }
    // Null while no moment is set.
    QToolButton *clearButton() const { return m_clear; }
    void pick();
    bool adoptFrom(QWidget &fresh) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    // Fits the full text into the button's present width.
    void elideText();

    QString m_label;
    QString m_value;
    std::function<void(const QString &)> m_onChanged;
    QPushButton *m_button = nullptr;
    QToolButton *m_clear = nullptr;
};

// A read-only field over the caller's text that a tap fills from a date picker
// (2000-01-01 .. 2100-01-01).
class DatePickerInputField : public QLineEdit
{
    Q_OBJECT
public:
    static QString defaultFormat(const QDate &date);

    DatePickerInputField(const QString &label, const QString &hint,
                         std::function<QString(const QDate &)> format = {}, QWidget *parent = nullptr);
    void pick();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString m_label;
    std::function<QString(const QDate &)> m_format;
};

// A read-only field over the caller's text that a tap fills from a time picker ("08:30").
class TimePickerInputField : public QLineEdit
{
    Q_OBJECT
public:
    // "^(\d{1,2}):(\d{2})" at the start of the trimmed text, clamped to 23:59; else none.
    static std::optional<QTime> parse(const QString &text);

    TimePickerInputField(const QString &label, const QString &hint, QWidget *parent = nullptr);
    void pick();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString m_label;
};

// "#" and eight upper-case hexadecimal digits, alpha first.
QString formatArgbColor(Argb color);
// Trims, drops the first "#" and then the first "0x", puts "FF" before six digits and reads
// the rest as hexadecimal; the fallback for anything that is not a 32-bit colour.
Argb parseArgbColor(const QString &text, Argb fallback);

// A colour as a swatch, an editable hexadecimal text and a picker button.
class PropertyColorField : public QWidget, public AdoptingControl
{
    Q_OBJECT
public:
    PropertyColorField(const QString &label, Argb value, std::function<void(Argb)> onChanged,
                       QWidget *parent = nullptr);

    QLineEdit *editor() const { return m_edit; }
    QToolButton *swatch() const { return m_swatch; }
    QToolButton *pickerButton() const { return m_picker; }
    void commitHex();
    void pickColor();
    bool adoptFrom(QWidget &fresh) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintSwatch();

    QString m_label;
    Argb m_value;
    std::function<void(Argb)> m_onChanged;
    QToolButton *m_swatch = nullptr;
    QLineEdit *m_edit = nullptr;
    QToolButton *m_picker = nullptr;
    QLabel *m_caption = nullptr;
};

} // namespace orv
