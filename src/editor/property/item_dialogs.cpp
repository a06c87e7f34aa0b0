/*
 * Builds the modal dialogs that add or edit timeline entries, calendar events, meetings and duty
 * shifts. Each dialog holds a state struct that its field callbacks update on every change.
 * ItemDialog supplies the scrolling column, the add* field builders and the "取消"/"保存" buttons.
 * "保存" runs the submit function each dialog sets, which calls the state's submit and stores the
 * result, and the dialog is accepted only when an item came back. askWith then opens a dialog and
 * reads that stored result.
 */
#include "editor/property/item_dialogs.h"

#include "editor/property/specific_property_form.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/dialog_parts.h"
#include "widgets/property/media_source_controls.h"
#include "widgets/property/property_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv {

namespace {

// Minimum width of every item dialog, in pixels.
constexpr int kDialogWidth = 420;
constexpr Argb kDefaultItemColor = 0xFF2E7CF6;

QString trimmed(const QString &text)
{
    return text.trimmed();
}

// Shows the notice and gives none.
template <class Item>
std::optional<Item> refuse(const QString &notice)
{
    // The empty result makes the dialog's submit return false, so "保存" leaves the dialog open with
    // the notice shown.
    AppToast::show(notice);
    return std::nullopt;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("itemFieldCaption"));
    return label;
}

// The caption over the field, in a column of their own.
QWidget *captioned(const QString &text, QWidget *field, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel *label = caption(text, box);
    // The buddy lets the caption hand focus to its field.
    label->setBuddy(field);
    column->addWidget(label);
    // The field is moved into the box so that caption and field are laid out, and destroyed,
    // together.
    field->setParent(box);
    column->addWidget(field);
    return box;
}

// An ISO-8601 date, optionally followed by a time ("T" or a blank between).
bool isIsoDate(const QString &text)
{
    // Static, so the pattern is compiled once. It accepts yyyy-MM-dd, optionally followed by
    // HH:mm, optional :ss and a fraction of one to nine digits.
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})(?:[T ](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.\\d{1,9})?)?)?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    // The pattern checks only the shape: "2026-02-30" matches it, but QDate rejects the day here.
    if (!QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()).isValid())
        return false;
    // Without a time part the date alone decides. Missing seconds capture as empty and count as 0,
    // so "2026-08-14T09:30" passes and "2026-08-14 25:00" fails.
    return match.captured(4).isEmpty() ||
           QTime(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt()).isValid();
}

QString yearMonth(const QDate &date)
{
    // The month is padded to two digits, so a date in January 2026 gives "2026-01".
    return QStringLiteral("%1-%2").arg(date.year()).arg(date.month(), 2, 10, QLatin1Char('0'));
}

} // namespace

// ---- States ----

TimelineEntryDialogState::TimelineEntryDialogState(const std::optional<TimelineEntry> &entry)
{
    // Without an entry (adding), every text stays empty.
    if (entry) {
        date = entry->date;
        title = entry->title;
        description = entry->description;
        image = entry->image;
    }
}

void TimelineEntryDialogState::setDescription(const QString &text)
{
    description = text;
    // Only a non-blank text drops the image; typing spaces keeps it, so the two stay exclusive
    // without losing an image by accident.
    if (!text.trimmed().isEmpty())
        image.clear();
}

void TimelineEntryDialogState::setImage(const QString &path)
{
    image = path.trimmed();
    // The description is always cleared, even for an empty path, which leaves both empty.
    description.clear();
}

std::optional<TimelineEntry> TimelineEntryDialogState::submit() const
{
    TimelineEntry entry;
    entry.title = trimmed(title);
    // The title is the only required value and is checked before anything else is built.
    if (entry.title.isEmpty())
        return refuse<TimelineEntry>(QStringLiteral("提示：标题不能为空"));
    entry.date = trimmed(date);
    // An image wins: when one is set, the saved description is empty whatever the text holds.
    entry.description = image.isEmpty() ? trimmed(description) : QString();
    entry.image = image;
    return entry;
}

CalendarEventDialogState::CalendarEventDialogState(const std::optional<CalendarEvent> &event)
{
    if (event) {
        date = event->date;
        title = event->title;
        description = event->description;
        color = event->color;
    }
}

std::optional<CalendarEvent> CalendarEventDialogState::submit() const
{
    CalendarEvent event;
    event.date = trimmed(date);
    event.title = trimmed(title);
    // The date is checked first, so when both are wrong only the date notice shows. An empty date
    // fails the pattern, so a date is required.
    if (!isIsoDate(event.date))
        return refuse<CalendarEvent>(QStringLiteral("提示：日期格式应为 yyyy-MM-dd"));
    if (event.title.isEmpty())
        return refuse<CalendarEvent>(QStringLiteral("提示：事件标题不能为空"));
    event.description = trimmed(description);
    event.color = color;
    return event;
}

MeetingItemDialogState::MeetingItemDialogState(const std::optional<MeetingItem> &meeting)
{
    if (meeting) {
        date = meeting->date;
        startTime = meeting->startTime;
        endTime = meeting->endTime;
        title = meeting->title;
        location = meeting->location;
        host = meeting->host;
        attendees = meeting->attendees;
        description = meeting->description;
        color = meeting->color;
    }
}

std::optional<MeetingItem> MeetingItemDialogState::submit() const
{
    MeetingItem meeting;
    // Only the title is required; date and times are stored trimmed but not validated.
    meeting.title = trimmed(title);
    if (meeting.title.isEmpty())
        return refuse<MeetingItem>(QStringLiteral("提示：会议标题不能为空"));
    meeting.date = trimmed(date);
    meeting.startTime = trimmed(startTime);
    meeting.endTime = trimmed(endTime);
    meeting.location = trimmed(location);
    meeting.host = trimmed(host);
    meeting.attendees = trimmed(attendees);
    meeting.description = trimmed(description);
    meeting.color = color;
    return meeting;
}

DutyShiftDialogState::DutyShiftDialogState(const std::optional<DutyShift> &shift)
{
    // Adding leaves everything empty, with no unshown range and no time chosen.
    if (!shift)
        return;
    date = shift->date;
    person = shift->person;
    department = shift->department;
    phone = shift->phone;
    remark = shift->remark;
    color = shift->color;
    const qsizetype dash = shift->timeRange.indexOf(u'-');
    // A dash at index 0 ("-17:30") or none at all ("全天") cannot fill both fields, so the raw range
    // is kept aside and the fields stay empty. "08:30-17:30" gives "08:30" and "17:30".
    if (dash >= 1) {
        timeStart = shift->timeRange.left(dash).trimmed();
        timeEnd = shift->timeRange.mid(dash + 1).trimmed();
    } else {
        m_unshownRange = shift->timeRange.trimmed();
    }
}

void DutyShiftDialogState::setTimeStart(const QString &text)
{
    timeStart = text;
    // Any edit counts, even one that empties the field, so a cleared pair no longer falls back to
    // the kept range.
    m_timeChosen = true;
}

void DutyShiftDialogState::setTimeEnd(const QString &text)
{
    timeEnd = text;
    m_timeChosen = true;
}

std::optional<DutyShift> DutyShiftDialogState::submit() const
{
    DutyShift shift;
    shift.person = trimmed(person);
    if (shift.person.isEmpty())
        return refuse<DutyShift>(QStringLiteral("提示：值班人不能为空"));
    const QString start = trimmed(timeStart);
    const QString end = trimmed(timeEnd);
    // Start "08:30" with an empty end gives "08:30-". When both are empty, the kept range is used
    // only if no time was edited; otherwise the range is saved empty.
    if (!start.isEmpty() || !end.isEmpty())
        shift.timeRange = start + u'-' + end;
    else if (!m_timeChosen)
        shift.timeRange = m_unshownRange;
    shift.date = trimmed(date);
    shift.department = trimmed(department);
    shift.phone = trimmed(phone);
    shift.remark = trimmed(remark);
    shift.color = color;
    return shift;
}

// ---- ItemDialog ----

ItemDialog::ItemDialog(const QString &title, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("itemDialog"));
    setMinimumWidth(kDialogWidth);
    QVBoxLayout *layout = beginDialogCard(this, title, false);
    m_scroll = new QScrollArea(this);
    // The body follows the scroll area's width, and with the horizontal bar off, fields never get
    // wider than the dialog.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(m_scroll);
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 0, 4, 0);
    m_column->setSpacing(10);
    m_scroll->setWidget(body);
    layout->addWidget(m_scroll, 1);
    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("取消"), QStringLiteral("保存"));
    m_cancel = buttons.cancel;
    m_save = buttons.confirm;
    // Without a submit set the button does nothing; a refused submit keeps the dialog open.
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (m_submit && m_submit())
            accept();
    });
}

void ItemDialog::fitToFields()
{
    // As tall as the fields need, scrolling only where the screen is too small for them.
    const QScreen *screen = this->screen();
    // Three quarters of the available height less 160: a screen with 1080 available gives 650.
    // Without a screen 480 is used.
    const int room = screen ? screen->availableGeometry().height() * 3 / 4 - 160 : 480;
    // The body's preferred height is clamped to 120 at least and to the room at most. With 650
    // room, a 300 body shows whole, while a 900 body gets 650 and scrolls the rest.
    m_scroll->setMinimumHeight(std::clamp(m_scroll->widget()->sizeHint().height(), 120, std::max(room, 120)));
    // A hidden dialog is resized by showEvent, which calls this again.
    if (isVisible())
        adjustSize();
}

void ItemDialog::showEvent(QShowEvent *event)
{
    // Sizing comes before the base handler so the dialog first appears at its fitted height.
    fitToFields();
    QDialog::showEvent(event);
}

QLineEdit *ItemDialog::addLine(const QString &label, const QString &value,
                               std::function<void(const QString &)> changed)
{
    // The value is set in the constructor, before the connection, so the initial text is not
    // reported as a change.
    auto *field = new QLineEdit(value);
    connect(field, &QLineEdit::textChanged, this, std::move(changed));
    m_column->addWidget(captioned(label, field, this));
    return field;
}

QPlainTextEdit *ItemDialog::addLines(const QString &label, const QString &value,
                                     std::function<void(const QString &)> changed)
{
    auto *field = new QPlainTextEdit(value);
    // Tab moves focus instead of inserting a tab character.
    field->setTabChangesFocus(true);
    const int line = field->fontMetrics().lineSpacing();
    const int frame = 2 * (field->frameWidth() + int(field->document()->documentMargin()));
    // For example, a line spacing of 17, a frame of 1 and a document margin of 4 give 51 + 10 = 61
    // pixels.
    field->setFixedHeight(3 * line + frame);
    // This signal carries no text, so the lambda reads the current plain text itself.
    connect(field, &QPlainTextEdit::textChanged, this, [field, changed = std::move(changed)] {
        changed(field->toPlainText());
    });
    m_column->addWidget(captioned(label, field, this));
    return field;
}

DatePickerInputField *ItemDialog::addDate(const QString &hint, const QString &value,
                                          std::function<void(const QString &)> changed,
                                          std::function<QString(const QDate &)> format)
{
    const QString label = QStringLiteral("日期");
    auto *field = new DatePickerInputField(label, hint, std::move(format));
    // Set before connecting, so the initial value is not reported.
    field->setText(value);
    connect(field, &QLineEdit::textChanged, this, std::move(changed));
    m_column->addWidget(captioned(label, field, this));
    return field;
}

std::pair<TimePickerInputField *, TimePickerInputField *> ItemDialog::addTimes(
    const QStringList &hints, const QStringList &values, std::function<void(const QString &)> startChanged,
    std::function<void(const QString &)> endChanged)
{
    auto *row = new QWidget(this);
    auto *halves = new QHBoxLayout(row);
    halves->setContentsMargins(0, 0, 0, 0);
    halves->setSpacing(12);
    const QStringList labels{QStringLiteral("开始时间"), QStringLiteral("结束时间")};
    // Index 0 is the start and 1 the end. A hints or values list that is too short yields empty
    // strings through value().
    const std::function<void(const QString &)> changes[] = {std::move(startChanged), std::move(endChanged)};
    TimePickerInputField *fields[2] = {};
    for (int i = 0; i < 2; ++i) {
        fields[i] = new TimePickerInputField(labels[i], hints.value(i));
        fields[i]->setText(values.value(i));
        connect(fields[i], &QLineEdit::textChanged, this, changes[i]);
        // Stretch 1 on both captioned boxes makes the halves equal.
        halves->addWidget(captioned(labels[i], fields[i], row), 1);
    }
    m_column->addWidget(row);
    return {fields[0], fields[1]};
}

PropertyColorField *ItemDialog::addColor(const QString &label, Argb value, std::function<void(Argb)> changed)
{
    // The colour field shows its own label, so it is added without a caption box.
    auto *field = new PropertyColorField(label, value, std::move(changed), this);
    m_column->addWidget(field);
    return field;
}

// ---- TimelineEntryDialog ----

TimelineEntryDialog::TimelineEntryDialog(const std::optional<TimelineEntry> &entry, AssetRepository *assets,
                                         QWidget *parent)
    : ItemDialog(entry ? QStringLiteral("编辑时间轴条目") : QStringLiteral("添加时间轴条目"), parent),
      m_state(entry), m_assets(assets)
{
    // Dates picked for a timeline are written as yyyy-MM by yearMonth; typed text is kept as it
    // is.
    m_date = addDate(QStringLiteral("如 2026-01"), m_state.date, [this](const QString &text) { m_state.date = text; },
                     yearMonth);
    m_title = addLine(QStringLiteral("标题"), m_state.title, [this](const QString &text) { m_state.title = text; });
    // The image is checked before and after, so the preview is rebuilt only when typing actually
    // drops an image, not on every keystroke.
    m_description = addLines(QStringLiteral("文字描述"), m_state.description, [this](const QString &text) {
        const bool hadImage = !m_state.image.isEmpty();
        m_state.setDescription(text);
        if (hadImage && m_state.image.isEmpty())
            showImage();
    });
    auto *note = new QLabel(QStringLiteral("描述支持文字或图片，二选一"), this);
    note->setForegroundRole(QPalette::PlaceholderText);
    column()->addWidget(note);

    // The description image: the preview control, remade whenever the path changes.
    m_image = new ThumbnailPreviewSlot(this);
    column()->addWidget(m_image);
    // Fills the slot from the state's image, or with an empty picker when there is none.
    showImage();

    // The result is stored so askWith can read it after the dialog is accepted.
    setSubmit([this] {
        m_result = m_state.submit();
        return m_result.has_value();
    });
    m_title->setFocus();
}

std::optional<TimelineEntry> TimelineEntryDialog::ask(QWidget *parent, const std::optional<TimelineEntry> &entry,
                                                      AssetRepository *assets)
{
    return askWith<TimelineEntryDialog>(parent, entry, assets);
}

PropertyThumbnailPreview *TimelineEntryDialog::imageControl() const
{
    return m_image->control();
}

void TimelineEntryDialog::pickDescriptionImage()
{
    // Without a repository no import is possible; showImage also disables the pick button then.
    if (!m_assets)
        return;
    // The dialog is the context: an import that ends after it closed is dropped.
    pickAndImport(
        *m_assets, imageFileExtensions(), this,
        [this](const std::optional<QString> &path) {
            // An import that produced no path leaves the current image and description as they
            // are.
            if (path)
                setImage(*path);
        },
        this);
}

void TimelineEntryDialog::setImage(const QString &path)
{
    m_state.setImage(path);
    {
        // Blocked so the emptied text is not reported back through the description callback; the
        // state has already cleared it.
        const QSignalBlocker blocker(m_description);
        m_description->clear();
    }
    showImage();
}

void TimelineEntryDialog::showImage()
{
    // The factory receives the shown path. Both pick hooks import through pickDescriptionImage, a
    // path chosen otherwise goes through setImage, and the clear hook empties only the image and
    // rebuilds the slot.
    m_image->showSource(m_state.image, [this](const QString &shown) {
        const auto pick = [this] { pickDescriptionImage(); };
        auto *control = new PropertyThumbnailPreview(
            shown, pick, [this](const QString &path) { setImage(path); }, QStringLiteral("选择描述图片"),
            MaterialLibraryType::image, pick, [this] {
                m_state.image.clear();
                showImage();
            });
        // Without an asset repository there is nothing to import into.
        control->pickButton()->setEnabled(m_assets != nullptr);
        return control;
    });
}

// ---- CalendarEventDialog ----

CalendarEventDialog::CalendarEventDialog(const std::optional<CalendarEvent> &event, QWidget *parent)
    : ItemDialog(event ? QStringLiteral("编辑事件") : QStringLiteral("添加事件"), parent), m_state(event)
{
    // No format is passed here, so the picker uses its default; submit later insists on an ISO
    // date.
    m_date = addDate(QStringLiteral("如 2026-08-14"), m_state.date, [this](const QString &text) { m_state.date = text; });
    m_title = addLine(QStringLiteral("事件标题"), m_state.title, [this](const QString &text) { m_state.title = text; });
    addLines(QStringLiteral("事件说明"), m_state.description,
             [this](const QString &text) { m_state.description = text; });
    // When adding, the field starts from the state's default colour.
    addColor(QStringLiteral("事件颜色"), m_state.color, [this](Argb color) { m_state.color = color; });
    setSubmit([this] {
        m_result = m_state.submit();
        return m_result.has_value();
    });
    m_title->setFocus();
}

std::optional<CalendarEvent> CalendarEventDialog::ask(QWidget *parent, const std::optional<CalendarEvent> &event)
{
    return askWith<CalendarEventDialog>(parent, event);
}

// ---- MeetingItemDialog ----

MeetingItemDialog::MeetingItemDialog(const std::optional<MeetingItem> &meeting, QWidget *parent)
    : ItemDialog(meeting ? QStringLiteral("编辑会议") : QStringLiteral("添加会议"), parent), m_state(meeting)
{
    m_date = addDate(QStringLiteral("如 2026-08-14"), m_state.date, [this](const QString &text) { m_state.date = text; });
    // The returned pair is unpacked into the two member pointers.
    std::tie(m_start, m_end) = addTimes(
        {QStringLiteral("09:00"), QStringLiteral("10:00")}, {m_state.startTime, m_state.endTime},
        [this](const QString &text) { m_state.startTime = text; }, [this](const QString &text) { m_state.endTime = text; });
    m_title = addLine(QStringLiteral("会议标题"), m_state.title, [this](const QString &text) { m_state.title = text; });
    addLine(QStringLiteral("地点"), m_state.location, [this](const QString &text) { m_state.location = text; });
    addLine(QStringLiteral("主持人"), m_state.host, [this](const QString &text) { m_state.host = text; });
    addLine(QStringLiteral("参会人员"), m_state.attendees, [this](const QString &text) { m_state.attendees = text; });
    addLines(QStringLiteral("会议说明"), m_state.description,
             [this](const QString &text) { m_state.description = text; });
    addColor(QStringLiteral("条目颜色"), m_state.color, [this](Argb color) { m_state.color = color; });
    setSubmit([this] {
        m_result = m_state.submit();
        return m_result.has_value();
    });
    m_title->setFocus();
}

std::optional<MeetingItem> MeetingItemDialog::ask(QWidget *parent, const std::optional<MeetingItem> &meeting)
{
    return askWith<MeetingItemDialog>(parent, meeting);
}

// ---- DutyShiftDialog ----

DutyShiftDialog::DutyShiftDialog(const std::optional<DutyShift> &shift, QWidget *parent)
    : ItemDialog(shift ? QStringLiteral("编辑值班") : QStringLiteral("添加值班"), parent), m_state(shift)
{
    m_date = addDate(QStringLiteral("如 2026-08-14"), m_state.date, [this](const QString &text) { m_state.date = text; });
    // Time edits go through the setters so the state knows a time was chosen. Writing the fields
    // directly would let a save that clears both times keep the old unshown range.
    std::tie(m_start, m_end) = addTimes(
        {QStringLiteral("08:30"), QStringLiteral("17:30")}, {m_state.timeStart, m_state.timeEnd},
        [this](const QString &text) { m_state.setTimeStart(text); },
        [this](const QString &text) { m_state.setTimeEnd(text); });
    m_person = addLine(QStringLiteral("值班人"), m_state.person, [this](const QString &text) { m_state.person = text; });
    addLine(QStringLiteral("部门"), m_state.department, [this](const QString &text) { m_state.department = text; });
    m_phone = addLine(QStringLiteral("联系电话"), m_state.phone, [this](const QString &text) { m_state.phone = text; });
    addLine(QStringLiteral("备注"), m_state.remark, [this](const QString &text) { m_state.remark = text; });
    addColor(QStringLiteral("条目颜色"), m_state.color, [this](Argb color) { m_state.color = color; });
    setSubmit([this] {
        m_result = m_state.submit();
        return m_result.has_value();
    });
    // The person is the one required value, so focus starts there.
    m_person->setFocus();
}

std::optional<DutyShift> DutyShiftDialog::ask(QWidget *parent, const std::optional<DutyShift> &shift)
{
    // Gives none when the dialog is cancelled or its parent is destroyed while it waits.
    return askWith<DutyShiftDialog>(parent, shift);
}

} // namespace orv
