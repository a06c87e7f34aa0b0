#pragma once

#include "models/json_readers.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// A point in time in microseconds since 1970-01-01T00:00:00Z. Stored program times keep
// their microseconds, which QDateTime (milliseconds) would lose.
class Timestamp
{
public:
    constexpr Timestamp() = default; // the epoch
    static constexpr Timestamp fromMicroseconds(std::int64_t us) { return Timestamp(us); }
    static Timestamp nowUtc();

    // Lenient ISO-8601: the extended and basic forms, a date alone, "T" or a blank before
    // the time, minutes and seconds optional, any number of fraction digits (after "." or
    // ","; beyond microseconds they are dropped), and "Z" or a numeric offset. Without a
    // zone the time is local. Out-of-range fields fail.
    static std::optional<Timestamp> parse(std::string_view text);
    // The stored form: a parseable text, anything else reads as the epoch.
    static Timestamp fromJsonValue(const Json &value);

    // UTC, "T", milliseconds, microseconds only when not zero, "Z":
    // 2024-03-01T08:15:30.123Z or 2024-03-01T08:15:30.123456Z.
    std::string toIsoString() const;
    Json toJsonValue() const { return Json(toIsoString()); }

    constexpr std::int64_t microsecondsSinceEpoch() const { return m_us; }

    constexpr auto operator<=>(const Timestamp &) const = default;

private:
    constexpr explicit Timestamp(std::int64_t us) : m_us(us) {}
    std::int64_t m_us = 0;
};

} // namespace orv
