#pragma once

#include <QDate>

#include <cstdint>

namespace orv {

// The month a calendar shows: set to the current month when the view is made, paged only
// by the visitor, kept across changes of the component.
class CalendarViewState
{
public:
    explicit CalendarViewState(const QDate &today) : m_year(today.year()), m_month(today.month()) {}

    int year() const { return m_year; }
    int month() const { return m_month; }
    // One month back (-1) or on (1), across year ends.
    void changeMonth(int delta);

    // The empty cells before the first day: (weekday of the 1st, Monday 1 .. Sunday 7,
    // minus firstDayOfWeek) modulo 7, never negative whatever value was stored.
    static int leadingCells(int year, int month, std::int64_t firstDayOfWeek);
    static int dayCount(int year, int month);

private:
    int m_year;
    int m_month;
};

} // namespace orv
