/*
 * Draws one day of a month calendar as a rounded tile with its number and an optional dot, and
 * runs a tap callback when one is given. Today's tile is tinted and outlined in its own colour,
 * with the number in bold.
 */
#include "widgets/component_system/views/board/calendar_day_cell.h"

#include "core/debug_print.h"
#include "core/ui/argb_color.h"
#include "widgets/component_system/text_style.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace orv {

CalendarDayCell::CalendarDayCell(int day, bool today, QColor todayColor, QColor textColor, bool showDot,
                                 QColor dotColor, std::function<void()> onTap)
    : m_day(day)
    , m_today(today)
    , m_todayColor(todayColor)
    , m_textColor(textColor)
    , m_showDot(showDot)
    , m_dotColor(dotColor)
    , m_onTap(std::move(onTap))
{
    // Without a callback the cell accepts no mouse buttons, so presses pass to the items beneath
    // it.
    setAcceptedMouseButtons(m_onTap ? Qt::LeftButton : Qt::NoButton);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
}

void CalendarDayCell::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    if (m_today) {
        painter->setBrush(withAlpha(m_todayColor, 0.18));
        painter->setPen(QPen(m_todayColor, 1.2));
        painter->drawRoundedRect(box.adjusted(0.6, 0.6, -0.6, -0.6), 6, 6);
    } else {
        painter->setBrush(QColor(255, 255, 255, 115));
        painter->setPen(Qt::NoPen);
        painter->drawRoundedRect(box, 6, 6);
    }
    const QFont font = componentFont(QString(), 12, m_today ? QFont::Bold : QFont::Normal);
    painter->setFont(font);
    const double textHeight = QFontMetricsF(font).height();
    // The number and the dot are centred as one column: the text height, a 2-pixel gap, then a
    // 5-pixel dot whose centre lies 2.5 below the gap.
    const double column = textHeight + 2 + 5;
    const double top = box.center().y() - column / 2;
    painter->setPen(m_today ? m_todayColor : m_textColor);
    painter->drawText(QRectF(box.left(), top, box.width(), textHeight), Qt::AlignCenter, QString::number(m_day));
    if (m_showDot) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_dotColor);
        painter->drawEllipse(QPointF(box.center().x(), top + textHeight + 2 + 2.5), 2.5, 2.5);
    }
}

void CalendarDayCell::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Accepting the press is what lets this cell receive the matching release.
    event->setAccepted(bool(m_onTap));
}

void CalendarDayCell::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // Fires only when the button is released inside the cell; the callback is run through
    // runGuarded with a calendar prefix.
    if (m_onTap && boxRect().contains(event->pos()))
        runGuarded(QStringLiteral("日历: "), m_onTap);
}

} // namespace orv
