/*
 * Builds a modal dialog for one day: a bold heading with the day key, then one row per event in
 * list order, each with an icon tinted in the event's colour beside a wrapping title and, if the
 * event has one, a muted description. Title and description labels carry object names, so
 * shownTexts can pick them out from the heading and icon labels without knowing the layout.
 */
#include "widgets/component_system/views/board/calendar_events_dialog.h"

#include "core/ui/app_icons.h"
#include "core/ui/argb_color.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

CalendarEventsDialog::CalendarEventsDialog(const QString &dayKey, const QList<CalendarEvent> &events, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(dayKey);
    setModal(true);
    auto *column = new QVBoxLayout(this);
    auto *heading = new QLabel(dayKey);
    QFont headingFont = heading->font();
    headingFont.setPixelSize(18);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    column->addWidget(heading);
    for (const CalendarEvent &event : events) {
        auto *row = new QHBoxLayout;
        auto *icon = new QLabel;
        icon->setPixmap(appIcon(AppIconGlyph::event, argbColor(event.color)).pixmap(24, 24));
        icon->setAlignment(Qt::AlignTop);
        row->addWidget(icon);
        auto *texts = new QVBoxLayout;
        auto *title = new QLabel(event.title);
        // This object name is how shownTexts tells event text from the heading and icon labels,
        // which are left unnamed.
        title->setObjectName(QStringLiteral("eventTitle"));
        title->setWordWrap(true);
        QFont titleFont = title->font();
        titleFont.setPixelSize(15);
        title->setFont(titleFont);
        texts->addWidget(title);
        // An empty description adds no label, so for that event shownTexts yields only the title.
        if (!event.description.isEmpty()) {
            auto *description = new QLabel(event.description);
            description->setObjectName(QStringLiteral("eventDescription"));
            description->setWordWrap(true);
            description->setForegroundRole(QPalette::PlaceholderText);
            texts->addWidget(description);
        }
        row->addLayout(texts, 1);
        column->addLayout(row);
    }
    auto *buttons = new QDialogButtonBox;
    // The button has the accept role and its click calls accept, which closes the dialog.
    QPushButton *close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::AcceptRole);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(buttons);
    // Width is held between 280 and kMaxContentWidth + 48, that is 408 pixels; long titles and
    // descriptions wrap within it.
    setMaximumWidth(kMaxContentWidth + 48);
    setMinimumWidth(280);
}

QStringList CalendarEventsDialog::shownTexts() const
{
    QStringList texts;
    // Filtering on the two object names leaves out the heading and the icon labels.
    for (QLabel *label : findChildren<QLabel *>())
        if (label->objectName() == QLatin1String("eventTitle") || label->objectName() == QLatin1String("eventDescription"))
            texts << label->text();
    return texts;
}

} // namespace orv
