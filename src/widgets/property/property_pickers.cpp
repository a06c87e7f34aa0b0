/*
 * Supplies the modal choosers that the property controls open, and a switch that lets another set
 * of pickers stand in for them. `current` returns the object passed to `setCurrent`, or a single
 * function-local dialog-backed instance when none is set, so callers should reach the pickers
 * through `current` rather than keeping one. Each dialog method blocks in `exec` and turns a
 * rejection into an absent result, or into an empty list for files.
 */
#include "widgets/property/property_pickers.h"

#include "widgets/common/dialog_parts.h"
#include "widgets/property/color_picker_dialog.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace orv {

namespace {

// Not owned here: whoever passes it to `setCurrent` must keep it alive while it is set. Null
// selects the built-in dialogs.
PropertyPickers *g_pickers = nullptr;

} // namespace

PropertyPickers &PropertyPickers::current()
{
    // Built on the first call and kept for the life of the program; it has no fields, so each pick
    // starts fresh.
    static DialogPropertyPickers dialogs;
    return g_pickers ? *g_pickers : dialogs;
}

void PropertyPickers::setCurrent(PropertyPickers *pickers)
{
    g_pickers = pickers;
}

std::optional<QDate> DialogPropertyPickers::pickDate(QWidget *parent, const QDate &initial, const QDate &first,
                                                     const QDate &last, const QString &help)
{
    QDialog dialog(parent);
    QVBoxLayout *layout = beginDialogCard(&dialog, help, false);
    auto *calendar = new QCalendarWidget(&dialog);
    // Large enough to tap a day on the kiosk's screen.
    calendar->setMinimumSize(420, 300);
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(initial);
    layout->addWidget(calendar);
    const DialogButtons buttons = addDialogButtons(&dialog, layout, QStringLiteral("取消"), QStringLiteral("确定"));
    buttons.confirm->setDefault(true); // Enter confirms
    QObject::connect(buttons.confirm, &QPushButton::clicked, &dialog, &QDialog::accept);
    // Activating a day (double-click or Enter in the calendar) accepts at once, so one gesture
    // both picks the date and closes the dialog.
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return calendar->selectedDate();
}

std::optional<QTime> DialogPropertyPickers::pickTime(QWidget *parent, const QTime &initial, const QString &help)
{
    QDialog dialog(parent);
    QVBoxLayout *layout = beginDialogCard(&dialog, help, false);
    auto *edit = new QTimeEdit(initial, &dialog);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    QFont font = edit->font();
    font.setPixelSize(28);
    edit->setFont(font);
    layout->addWidget(edit);
    const DialogButtons buttons = addDialogButtons(&dialog, layout, QStringLiteral("取消"), QStringLiteral("确定"));
    buttons.confirm->setDefault(true); // Enter confirms
    QObject::connect(buttons.confirm, &QPushButton::clicked, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Rebuilt from the hour and minute only, so seconds and milliseconds are always zero: 08:30
    // comes back as 08:30:00.000.
    return QTime(edit->time().hour(), edit->time().minute());
}

std::optional<Argb> DialogPropertyPickers::pickColor(QWidget *parent, Argb initial, const QString &title)
{
    ColorPickerDialog dialog(initial, title, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

QStringList DialogPropertyPickers::pickFiles(QWidget *parent, const QStringList &extensions, bool multiple)
{
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    // The extensions "png" and "jpg" give the filter "(*.png *.jpg)". With no extensions the
    // filter is empty and the dialog offers every file.
    const QString filter = patterns.isEmpty() ? QString() : QStringLiteral("(%1)").arg(patterns.join(u' '));
    if (multiple)
        return QFileDialog::getOpenFileNames(parent, QString(), QString(), filter);
    const QString path = QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    // A cancelled single pick gives an empty path, which becomes an empty list, the same result as
    // a cancelled multiple pick.
    return path.isEmpty() ? QStringList() : QStringList{path};
}

} // namespace orv
