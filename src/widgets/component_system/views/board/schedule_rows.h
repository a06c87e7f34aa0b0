#pragma once

#include "models/components/duty_shift.h"
#include "models/components/meeting_item.h"
#include "widgets/component_system/views/board/info_chip_flow.h"
#include "widgets/component_system/views/board/schedule_board_view.h"

namespace orv {

// A duty shift: a stripe of its colour, the date (or "日期未设置") with a "今天" badge when
// it is today's, and chips for the hours ("全天"), the person ("值班人未设置"), the
// department, the phone and the remark. Today's card is tinted and edged in the accent.
class DutyShiftCard : public ScheduleRow
{
    Q_OBJECT
public:
    DutyShiftCard(DutyShift shift, bool today, Argb accentColor, Argb textColor);

    bool isToday() const { return m_today; }
    QString dateText() const;
    const InfoChipFlow &chips() const { return m_chips; }

    double heightFor(double width) const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    DutyShift m_shift;
    bool m_today;
    QColor m_accent;
    QColor m_text;
    InfoChipFlow m_chips;
};

// A date heading of the agenda: the date in the accent colour, 6 above and 8 below.
class MeetingDateHeading : public ScheduleRow
{
    Q_OBJECT
public:
    MeetingDateHeading(QString date, Argb accentColor);
    const QString &date() const { return m_date; }
    double heightFor(double width) const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QString m_date;
    QColor m_accent;
};

// A meeting on the agenda's rail: the start (or "--:--") and end times, a dot of the
// meeting's colour on a line that joins the next row's, and a card with the title, chips
// for the place, the host ("主持人：...") and the attendees, and three lines of description.
class MeetingTimelineRow : public ScheduleRow
{
    Q_OBJECT
public:
    static constexpr double kTimeColumn = 58;
    static constexpr double kRail = 22;
    static constexpr double kCardGap = 6;

    MeetingTimelineRow(MeetingItem meeting, Argb accentColor, Argb textColor);

    QString startText() const;
    const InfoChipFlow &chips() const { return m_chips; }
    QRectF cardRect() const;

    double heightFor(double width) const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    double cardHeight(double cardWidth) const;

    MeetingItem m_meeting;
    QColor m_accent;
    QColor m_text;
    InfoChipFlow m_chips;
};

} // namespace orv
