#include "widgets/component_system/views/board/calendar_view_state.h"

namespace orv {

void CalendarViewState::changeMonth(int delta)
{
    const int months = m_year * 12 + (m_month - 1) + delta;
    m_year = months >= 0 ? months / 12 : -((-months + 11) / 12);
    m_month = months - m_year * 12 + 1;
}

int CalendarViewState::leadingCells(int year, int month, std::int64_t firstDayOfWeek)
{
    const int weekday = QDate(year, month, 1).dayOfWeek();
    // Reduced first, so that no stored value can overflow the difference.
    return ((weekday - int(firstDayOfWeek % 7)) % 7 + 7) % 7;
}

int CalendarViewState::dayCount(int year, int month)
{
    return QDate(year, month, 1).daysInMonth();
}

} // namespace orv
