/*
 * Checks Timestamp's parsing of ISO 8601 text, its UTC output, and its JSON and clock entry
 * points. Parsed times keep microseconds. Output in these cases is UTC with a Z suffix and three
 * fraction digits, or six when sub-millisecond digits are set. roundTrip turns refused text into
 * the marker <invalid>.
 */
#include "models/timestamp.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace orv;

namespace {

std::string roundTrip(const char *text)
{
    const auto t = Timestamp::parse(text);
    return t ? t->toIsoString() : std::string("<invalid>");
}

TEST(Timestamp, WritesMillisecondsAndMicrosecondsOnlyWhenSet)
{
    // Besides the extended form, the parser accepts a comma fraction, offsets with or without a
    // colon, spaces before the time and before Z, the basic form without separators, and an hour
    // alone. An offset is undone, so +08:00 moves 08:15:30.5 to 00:15:30.500Z, and years outside
    // four digits are written signed with six digits.
    const struct
    {
        const char *in;
        const char *out;
    } cases[] = {
        {"2024-03-01T08:15:30.123Z", "2024-03-01T08:15:30.123Z"},
        {"2024-03-01T08:15:30.123456Z", "2024-03-01T08:15:30.123456Z"},
        {"2024-03-01T08:15:30.000001Z", "2024-03-01T08:15:30.000001Z"},
        {"2024-03-01T08:15:30.120000Z", "2024-03-01T08:15:30.120Z"},
        {"2024-03-01T08:15:30Z", "2024-03-01T08:15:30.000Z"},
        {"2024-02-29T23:59:59.9999999Z", "2024-02-29T23:59:59.999999Z"}, // extra digits dropped
        {"2024-03-01T08:15:30,5Z", "2024-03-01T08:15:30.500Z"},
        {"2024-03-01T08:15:30.5+08:00", "2024-03-01T00:15:30.500Z"},
        {"2024-03-01T00:15-0130", "2024-03-01T01:45:00.000Z"},
        {"2024-03-01 08:15:30 Z", "2024-03-01T08:15:30.000Z"},
        {"20240301T081530Z", "2024-03-01T08:15:30.000Z"},
        {"2024-03-01T08Z", "2024-03-01T08:00:00.000Z"},
        {"1969-12-31T23:59:59.999999Z", "1969-12-31T23:59:59.999999Z"},
        {"0000-01-01T00:00:00Z", "0000-01-01T00:00:00.000Z"},
        {"+012345-06-07T00:00:00Z", "+012345-06-07T00:00:00.000Z"},
        {"-000001-12-31T00:00:00Z", "-000001-12-31T00:00:00.000Z"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(roundTrip(c.in), c.out) << c.in;
}

TEST(Timestamp, RefusesMalformedAndOutOfRange)
{
    // Refused are impossible calendar values, hour 24, minute 60, a dot with no digits, trailing
    // text or space, unpadded fields, an unsigned six-digit year and an offset hour of 25.
    for (const char *text :
         {"", "yesterday", "2024-13-01", "2023-02-29", "2024-03-00", "2024-03-01T24:00:00Z",
          "2024-03-01T08:60Z", "2024-03-01T08:15:30.Z", "2024-03-01T08:15:30Zjunk",
          "2024-03-01T08:15:30 ", "2024-3-1", "999999-01-01", "2024-03-01T08:15:30+25:00"})
        EXPECT_FALSE(Timestamp::parse(text).has_value()) << text;
}

TEST(Timestamp, WithoutZoneIsLocalTime)
{
    // Text without a zone is read as local time, and a date alone as local midnight, so the checks
    // compare against QDateTime in the local zone.
    const QDateTime local(QDate(2024, 7, 1), QTime(12, 30, 15, 250));
    const auto t = Timestamp::parse("2024-07-01T12:30:15.250");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->microsecondsSinceEpoch(), local.toMSecsSinceEpoch() * 1000);
    const auto date = Timestamp::parse("2024-07-01");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->microsecondsSinceEpoch(),
              QDateTime(QDate(2024, 7, 1), QTime(0, 0)).toMSecsSinceEpoch() * 1000);
}

TEST(Timestamp, JsonValueFallsBackToEpoch)
{
    // Text that does not parse and non-string values both yield the default Timestamp, which is
    // written as the epoch.
    EXPECT_EQ(Timestamp::fromJsonValue(Json("not a date")).toIsoString(),
              "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(Timestamp::fromJsonValue(Json(12345)), Timestamp());
    EXPECT_EQ(Timestamp::fromJsonValue(Json()), Timestamp());
    EXPECT_EQ(Timestamp::fromJsonValue(Json("2024-03-01T08:15:30.123456Z")).toJsonValue(),
              Json("2024-03-01T08:15:30.123456Z"));
}

TEST(Timestamp, NowKeepsMicrosecondsAndOrders)
{
    const auto a = Timestamp::nowUtc();
    const auto b = Timestamp::nowUtc();
    EXPECT_LE(a, b);
    const auto ms = QDateTime::currentMSecsSinceEpoch();
    // Microseconds are cut to whole milliseconds before the comparison with Qt's clock. The
    // one-second margin allows for the time between the reads.
    EXPECT_NEAR(static_cast<double>(b.microsecondsSinceEpoch() / 1000), double(ms), 1000.0);
}

} // namespace
