#pragma once

#include "widgets/component_system/component_view.h"

#include <QColor>

#include <functional>

namespace orv {

// One day of the month sheet: its number over a dot (the space is kept when no dot
// shows); today is ringed and tinted in the today colour. Only a cell with a tap callback
// takes presses.
class CalendarDayCell : public ComponentView
{
    Q_OBJECT
public:
    CalendarDayCell(int day, bool today, QColor todayColor, QColor textColor, bool showDot, QColor dotColor,
                    std::function<void()> onTap);

    int day() const { return m_day; }
    bool isToday() const { return m_today; }
    bool showsDot() const { return m_showDot; }
    QColor dotColor() const { return m_dotColor; }
    bool isTappable() const { return bool(m_onTap); }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    int m_day;
    bool m_today;
    QColor m_todayColor;
    QColor m_textColor;
    bool m_showDot;
    QColor m_dotColor;
    std::function<void()> m_onTap;
};

} // namespace orv
