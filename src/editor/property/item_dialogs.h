#pragma once

#include "models/components/calendar_event.h"
#include "models/components/duty_shift.h"
#include "models/components/meeting_item.h"
#include "models/components/timeline_entry.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace orv {

class AssetRepository;
class DatePickerInputField;
class PropertyColorField;
class PropertyThumbnailPreview;
class ThumbnailPreviewSlot;
class TimePickerInputField;

// The texts of the item dialogs and what their save makes of them. A save that lacks a
// required value shows its notice ("提示：…") and gives nothing; texts are trimmed.

struct TimelineEntryDialogState
{
    QString date;
    QString title;
    QString description;
    QString image;

    explicit TimelineEntryDialogState(const std::optional<TimelineEntry> &entry = {});
    // A description that is not blank drops the image.
    void setDescription(const QString &text);
    // An image (trimmed) empties the description.
    void setImage(const QString &path);
    std::optional<TimelineEntry> submit() const;
};

struct CalendarEventDialogState
{
    QString date;
    QString title;
    QString description;
    Argb color = 0xFF2E7CF6;

    explicit CalendarEventDialogState(const std::optional<CalendarEvent> &event = {});
    std::optional<CalendarEvent> submit() const;
};

struct MeetingItemDialogState
{
    QString date;
    QString startTime;
    QString endTime;
    QString title;
    QString location;
    QString host;
    QString attendees;
    QString description;
    Argb color = 0xFF2E7CF6;

    explicit MeetingItemDialogState(const std::optional<MeetingItem> &meeting = {});
    std::optional<MeetingItem> submit() const;
};

struct DutyShiftDialogState
{
    QString date;
    QString timeStart;
    QString timeEnd;
    QString person;
    QString department;
    QString phone;
    QString remark;
    Argb color = 0xFF2E7CF6;

    explicit DutyShiftDialogState(const std::optional<DutyShift> &shift = {});
    // A chosen time; from then on the range is made from the two times.
    void setTimeStart(const QString &text);
    void setTimeEnd(const QString &text);
    std::optional<DutyShift> submit() const;

private:
    // The stored range when the two time fields cannot show it ("-17:30", "全天"): kept by
    // a save without a newly chosen time, so editing another field does not erase it.
    QString m_unshownRange;
    bool m_timeChosen = false;
};

// The frame of the item dialogs: the title, a scrolling column of fields and "取消"/"保存".
// Save runs the dialog's submit, which closes the dialog only when it gives an item.
class ItemDialog : public QDialog
{
    Q_OBJECT
public:
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    ItemDialog(const QString &title, QWidget *parent);
    void setSubmit(std::function<bool()> submit) { m_submit = std::move(submit); }

    // A one-line text field that reports every change.
    QLineEdit *addLine(const QString &label, const QString &value, std::function<void(const QString &)> changed);
    // A text field of up to three lines that reports every change.
    QPlainTextEdit *addLines(const QString &label, const QString &value, std::function<void(const QString &)> changed);
    DatePickerInputField *addDate(const QString &hint, const QString &value, std::function<void(const QString &)> changed,
                                  std::function<QString(const QDate &)> format = {});
    // The start and end time side by side, in two equal halves.
    std::pair<TimePickerInputField *, TimePickerInputField *> addTimes(
        const QStringList &hints, const QStringList &values, std::function<void(const QString &)> startChanged,
        std::function<void(const QString &)> endChanged);
    PropertyColorField *addColor(const QString &label, Argb value, std::function<void(Argb)> changed);
    QVBoxLayout *column() const { return m_column; }
    // Sizes the dialog to its fields again (after fields were replaced while it is shown).
    void fitToFields();
    void showEvent(QShowEvent *event) override;

private:
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    std::function<bool()> m_submit;
};

// Opens the dialog modally and takes its item; a parent destroyed meanwhile takes the
// dialog with it, and the wait ends as a cancel.
template <class Dialog, class... Args>
auto askWith(QWidget *parent, Args &&...args) -> std::remove_cvref_t<decltype(std::declval<Dialog>().result())>
{
    QPointer<Dialog> dialog = new Dialog(std::forward<Args>(args)..., parent);
    const int answer = dialog->exec();
    if (!dialog)
        return std::nullopt;
    auto result = answer == QDialog::Accepted ? dialog->result() : std::nullopt;
    delete dialog.data();
    return result;
}

class TimelineEntryDialog : public ItemDialog
{
    Q_OBJECT
public:
    TimelineEntryDialog(const std::optional<TimelineEntry> &entry, AssetRepository *assets, QWidget *parent = nullptr);
    // Opens the dialog modally; none when cancelled or dismissed.
    static std::optional<TimelineEntry> ask(QWidget *parent, const std::optional<TimelineEntry> &entry,
                                            AssetRepository *assets);

    const TimelineEntryDialogState &state() const { return m_state; }
    const std::optional<TimelineEntry> &result() const { return m_result; }
    DatePickerInputField *dateField() const { return m_date; }
    QLineEdit *titleField() const { return m_title; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    // The description image control; remade when the image path changes.
    PropertyThumbnailPreview *imageControl() const;
    // Picks and imports a description image; applied while the dialog is still there.
    void pickDescriptionImage();
    void setImage(const QString &path);

private:
    void showImage();

    TimelineEntryDialogState m_state;
    std::optional<TimelineEntry> m_result;
    AssetRepository *m_assets = nullptr;
    DatePickerInputField *m_date = nullptr;
    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_description = nullptr;
    ThumbnailPreviewSlot *m_image = nullptr;
};

class CalendarEventDialog : public ItemDialog
{
    Q_OBJECT
public:
    explicit CalendarEventDialog(const std::optional<CalendarEvent> &event, QWidget *parent = nullptr);
    static std::optional<CalendarEvent> ask(QWidget *parent, const std::optional<CalendarEvent> &event);

    const CalendarEventDialogState &state() const { return m_state; }
    const std::optional<CalendarEvent> &result() const { return m_result; }
    DatePickerInputField *dateField() const { return m_date; }
    QLineEdit *titleField() const { return m_title; }

private:
    CalendarEventDialogState m_state;
    std::optional<CalendarEvent> m_result;
    DatePickerInputField *m_date = nullptr;
    QLineEdit *m_title = nullptr;
};

class MeetingItemDialog : public ItemDialog
{
    Q_OBJECT
public:
    explicit MeetingItemDialog(const std::optional<MeetingItem> &meeting, QWidget *parent = nullptr);
    static std::optional<MeetingItem> ask(QWidget *parent, const std::optional<MeetingItem> &meeting);

    const MeetingItemDialogState &state() const { return m_state; }
    const std::optional<MeetingItem> &result() const { return m_result; }
    DatePickerInputField *dateField() const { return m_date; }
    TimePickerInputField *startField() const { return m_start; }
    TimePickerInputField *endField() const { return m_end; }
    QLineEdit *titleField() const { return m_title; }

private:
    MeetingItemDialogState m_state;
    std::optional<MeetingItem> m_result;
    DatePickerInputField *m_date = nullptr;
    TimePickerInputField *m_start = nullptr;
    TimePickerInputField *m_end = nullptr;
    QLineEdit *m_title = nullptr;
};

class DutyShiftDialog : public ItemDialog
{
    Q_OBJECT
public:
    explicit DutyShiftDialog(const std::optional<DutyShift> &shift, QWidget *parent = nullptr);
    static std::optional<DutyShift> ask(QWidget *parent, const std::optional<DutyShift> &shift);

    const DutyShiftDialogState &state() const { return m_state; }
    const std::optional<DutyShift> &result() const { return m_result; }
    DatePickerInputField *dateField() const { return m_date; }
    TimePickerInputField *startField() const { return m_start; }
    TimePickerInputField *endField() const { return m_end; }
    QLineEdit *personField() const { return m_person; }
    QLineEdit *phoneField() const { return m_phone; }

private:
    DutyShiftDialogState m_state;
    std::optional<DutyShift> m_result;
    DatePickerInputField *m_date = nullptr;
    TimePickerInputField *m_start = nullptr;
    TimePickerInputField *m_end = nullptr;
    QLineEdit *m_person = nullptr;
    QLineEdit *m_phone = nullptr;
};

} // namespace orv
