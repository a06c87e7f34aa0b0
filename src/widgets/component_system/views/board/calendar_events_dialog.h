#pragma once

#include "models/components/calendar_event.h"

#include <QDialog>

namespace orv {

// The events of one day, titled with its day key: each with an event icon in its colour,
// the title and, when there is one, the description; "关闭" closes it.
class CalendarEventsDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxContentWidth = 360;

    CalendarEventsDialog(const QString &dayKey, const QList<CalendarEvent> &events, QWidget *parent = nullptr);

    // The titles and descriptions shown, in order.
    QStringList shownTexts() const;
};

} // namespace orv
