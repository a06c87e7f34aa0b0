/*
 * Converts between Timestamp's microsecond count since the Unix epoch and ISO-8601 text. parse
 * walks the text with a Cursor and checks each field's range. It turns the date into a day count
 * with daysFromCivil, then applies either the written offset or the local zone's offset, taken
 * from QDateTime. toIsoString splits the count with floorDiv and civilFromDays and prints it in
 * UTC. Both directions use the proleptic Gregorian calendar with a year 0, so text printed by
 * toIsoString, including signed six-digit years, is in a form parse accepts.
 */
#include "models/timestamp.h"

#include <QDateTime>

#include <chrono>
#include <cstdio>

namespace orv {

namespace {

constexpr std::int64_t kUsPerSecond = 1'000'000;
constexpr std::int64_t kSecondsPerDay = 86'400;
// 86,400 × 1,000,000 = 86,400,000,000 microseconds per day.
constexpr std::int64_t kUsPerDay = kSecondsPerDay * kUsPerSecond;
// 100 million days either side of the epoch (about 273,790 years), so that every
// accepted value fits the microsecond count.
constexpr std::int64_t kMaxDays = 100'000'000;

// Rounds toward negative infinity, where / truncates toward zero. Tracing floorDiv(-1, 400): q is
// 0 and the remainder -1 is not zero with the signs differing, so the result is -1. Times before
// the epoch therefore land on the previous day or era.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (year 0 is 1 BC).
std::int64_t daysFromCivil(std::int64_t y, int m, int d)
{
    // Counts the year from March, so February and its leap day come last; January and February are
    // counted in the previous year.
    y -= m <= 2;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // The day of the year counted from 1 March; the 153/5 term gives month starts. March gives (0
    // + 2) / 5 = 0, and April gives (153 + 2) / 5 = 31.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 Gregorian years. Tracing 1970-01-01: y = 1969, era = 4,
    // yoe = 369, doy = 306, doe = 135080, and 4 × 146097 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

struct CivilDate
{
    std::int64_t year;
    int month;
    int day;
};

// The inverse of daysFromCivil: it moves day 0 back to the March-based count, splits off 400-year
// eras, then finds the year of the era, the day of the year and the month. z = 0 gives 1970-01-01.
CivilDate civilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // The divisions take out the leap days so that yoe falls in 0..399.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Months 1 and 2 were counted at the end of the March-based year, so they belong to the next
    // civil year.
    return {yoe + era * 400 + (m <= 2), m, d};
}

bool isLeapYear(std::int64_t y)
{
    // The Gregorian rule: 2000 is a leap year and 1900 is not. Only equality with 0 is tested, so
    // negative years work too.
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(std::int64_t y, int m)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1..12; parse checks the month before it calls this.
    return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

// Offset of local time from UTC, in seconds, at a UTC instant.
std::int64_t localOffsetAt(std::int64_t utcSeconds)
{
    // The offset is positive east of UTC; the time zone rules come from Qt's local time zone.
    return QDateTime::fromSecsSinceEpoch(utcSeconds, Qt::UTC).toLocalTime().offsetFromUtc();
}

// A read position over the text that never moves past its end; each read either consumes what it
// matched or nothing.
class Cursor
{
public:
    explicit Cursor(std::string_view text) : m_text(text) {}

    bool atEnd() const { return m_pos == m_text.size(); }
    // Gives '\0' at the end, so comparisons with '-', '+' or ':' fail there.
    char peek() const { return atEnd() ? '\0' : m_text[m_pos]; }
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }
    bool takeAny(std::string_view chars)
    {
        if (atEnd() || chars.find(peek()) == std::string_view::npos)
            return false;
        ++m_pos;
        return true;
    }
    // Length of the run of digits starting here.
    std::size_t digitRun() const
    {
        std::size_t n = 0;
        while (m_pos + n < m_text.size() && m_text[m_pos + n] >= '0' && m_text[m_pos + n] <= '9')
            ++n;
        return n;
    }
    void skipDigits() { m_pos += digitRun(); }
    // Exactly n digits as a number, or -1.
    std::int64_t digits(std::size_t n)
    {
        // When fewer than n digits follow, nothing is consumed and -1 comes back; callers reject
        // -1 through their range checks.
        if (digitRun() < n)
            return -1;
        std::int64_t v = 0;
        // n is at most 6 here (the year or the fraction), so v cannot overflow.
        for (std::size_t i = 0; i < n; ++i)
            v = v * 10 + (m_text[m_pos++] - '0');
        return v;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace

Timestamp Timestamp::nowUtc()
{
    using namespace std::chrono;
    return Timestamp(
        duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
}

std::optional<Timestamp> Timestamp::parse(std::string_view text)
{
    Cursor c(text);
    // A leading '-' makes the year negative; a leading '+' is accepted and has no effect.
    const bool negative = c.take('-');
    if (!negative)
        c.take('+');

    // Date: YYYY-MM-DD, or YYYYMMDD; the year has 4 to 6 digits.
    const std::size_t run = c.digitRun();
    std::size_t yearDigits = run;
    bool extended = true;
    // A run of 8 or more digits is the basic form, whose last four digits are the month and day:
    // "20240301" gives year 2024. A shorter run is the year of the extended form and must be
    // followed by '-'.
    if (run >= 8) {
        yearDigits = run - 4;
        extended = false;
    }
    if (yearDigits < 4 || yearDigits > 6)
        return std::nullopt;
    std::int64_t year = c.digits(yearDigits);
    if (negative)
        year = -year;
    if (extended && !c.take('-'))
        return std::nullopt;
    const auto month = static_cast<int>(c.digits(2));
    if (extended && !c.take('-'))
        return std::nullopt;
    const auto day = static_cast<int>(c.digits(2));
    // The day is checked against that year's month length, so 2023-02-29 fails and 2024-02-29
    // passes.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return std::nullopt;

    // Time: HH[:MM[:SS[.fraction]]], separators optional.
    std::int64_t hour = 0, minute = 0, second = 0, micro = 0;
    bool hasZone = false;
    std::int64_t offsetSeconds = 0;
    // Without 'T', 't' or a blank, the date stands alone and the time is midnight.
    if (c.takeAny("Tt ")) {
        hour = c.digits(2);
        if (hour < 0 || hour > 23)
            return std::nullopt;
        const bool colon = c.take(':');
        // Minutes are read after a colon, or when two digits follow directly as in the basic form.
        // A colon with no digits after it makes digits return -1, and parsing fails.
        if (colon || c.digitRun() >= 2) {
            minute = c.digits(2);
            if (minute < 0 || minute > 59)
                return std::nullopt;
            const bool colon2 = c.take(':');
            if (colon2 || c.digitRun() >= 2) {
                second = c.digits(2);
                if (second < 0 || second > 59)
                    return std::nullopt;
                if (c.takeAny(".,")) {
                    const std::size_t n = c.digitRun();
                    if (n == 0)
                        return std::nullopt;
                    // Digits past the sixth are skipped, not rounded: ".1234567" keeps 123456 µs.
                    // Shorter fractions are padded: ".5" becomes 5 × 10^5 = 500000 µs.
                    const std::size_t kept = n < 6 ? n : 6;
                    micro = c.digits(kept);
                    for (std::size_t i = kept; i < 6; ++i)
                        micro *= 10;
                    c.skipDigits();
                }
            }
        }
        const bool blank = c.take(' '); // allowed only before a zone
        if (c.takeAny("Zz")) {
            hasZone = true;
        } else if (const char sign = c.peek(); sign == '+' || sign == '-') {
            c.take(sign);
            // The offset hour needs exactly two digits, so "+8" fails.
            const std::int64_t oh = c.digits(2);
            std::int64_t om = 0;
            if (c.take(':') || c.digitRun() >= 2)
                om = c.digits(2);
            if (oh < 0 || oh > 23 || om < 0 || om > 59)
                return std::nullopt;
            hasZone = true;
            // "+05:30" gives 5 × 3600 + 30 × 60 = 19800 seconds; subtracting it below turns the
            // written time into UTC.
            offsetSeconds = (sign == '-' ? -1 : 1) * (oh * 3600 + om * 60);
        }
        if (blank && !hasZone)
            return std::nullopt;
    }
    if (!c.atEnd())
        return std::nullopt;

    const std::int64_t days = daysFromCivil(year, month, day);
    // The range is checked before multiplying: 100,000,000 days × 86,400,000,000 µs is 8.64 ×
    // 10^18, below the int64 limit of about 9.22 × 10^18.
    if (days > kMaxDays || days < -kMaxDays)
        return std::nullopt;
    std::int64_t seconds = days * kSecondsPerDay + hour * 3600 + minute * 60 + second;
    if (hasZone) {
        seconds -= offsetSeconds;
    } else {
        // Local wall time: find the UTC instant whose local time it is.
        const std::int64_t guess = seconds - localOffsetAt(seconds);
        seconds -= localOffsetAt(guess);
    }
    // The fraction is added after the whole seconds, because it always counts forward from the
    // second, before the epoch as well.
    return Timestamp(seconds * kUsPerSecond + micro);
}

Timestamp Timestamp::fromJsonValue(const Json &value)
{
    // A non-string value gives the epoch, and so does a string that does not parse.
    if (!value.is_string())
        return {};
    return parse(value.get_ref<const std::string &>()).value_or(Timestamp());
}

std::string Timestamp::toIsoString() const
{
    // floorDiv keeps the rest in 0..kUsPerDay - 1 even before the epoch. m_us = -1 gives day -1
    // and a rest of 86,399,999,999, printed as 1969-12-31T23:59:59.999999Z.
    const std::int64_t days = floorDiv(m_us, kUsPerDay);
    std::int64_t rest = m_us - days * kUsPerDay;
    const CivilDate date = civilFromDays(days);
    const auto hour = static_cast<int>(rest / (3600 * kUsPerSecond));
    rest %= 3600 * kUsPerSecond;
    const auto minute = static_cast<int>(rest / (60 * kUsPerSecond));
    rest %= 60 * kUsPerSecond;
    const auto second = static_cast<int>(rest / kUsPerSecond);
    const auto fraction = static_cast<int>(rest % kUsPerSecond);

    // The longest text has 30 characters: a sign, six year digits, the 19 characters from "-MM" to
    // the milliseconds, three more fraction digits and 'Z'.
    char buf[48];
    int n = 0;
    // Year -1 prints as "-000001" and year 10000 as "+010000".
    if (date.year >= 0 && date.year <= 9999)
        n = std::snprintf(buf, sizeof buf, "%04d", static_cast<int>(date.year));
    else // Years beyond four digits carry a sign and six digits.
        n = std::snprintf(buf, sizeof buf, "%c%06lld", date.year < 0 ? '-' : '+',
                          static_cast<long long>(date.year < 0 ? -date.year : date.year));
    n += std::snprintf(buf + n, sizeof buf - n, "-%02d-%02dT%02d:%02d:%02d.%03d", date.month,
                       date.day, hour, minute, second, fraction / 1000);
    // Milliseconds are always printed; the last three microsecond digits are printed only when
    // they are not zero.
    if (fraction % 1000 != 0)
        n += std::snprintf(buf + n, sizeof buf - n, "%03d", fraction % 1000);
    // Overwrites snprintf's terminating NUL; the string is built from the count n, so no
    // terminator is needed.
    buf[n++] = 'Z';
    return std::string(buf, static_cast<std::size_t>(n));
}

} // namespace orv
