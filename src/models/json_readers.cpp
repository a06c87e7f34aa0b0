/*
 * Tolerant conversions from parsed JSON values to model types. Each reader checks the value's kind
 * first and returns a fallback, an empty result or a shared static value, so a missing or wrongly
 * typed key never throws. The list readers apply the scalar rules to each item: jsonIntList
 * truncates and saturates as jsonInt does, and jsonStringMatrix builds each row with
 * jsonStringList. jsonAt and jsonMap return references to function-local statics for absent data,
 * so callers can chain lookups without copies or null checks.
 */
#include "models/json_readers.h"

#include <cmath>
#include <limits>

namespace orv {

namespace {
// A default-constructed Json is null. The static outlives every call, so callers may keep the
// returned reference, which a temporary would not allow.
const Json &nullJson()
{
    static const Json value;
    return value;
}
// Shared empty object for jsonMap, so a non-object input still yields something callers can
// iterate or look up in.
const Json &emptyObject()
{
    static const Json value = Json::object();
    return value;
}
} // namespace

std::int64_t jsonInt(const Json &value, std::int64_t fallback)
{
    // is_number_integer is also true for unsigned values, so they are excluded here and take the
    // saturating branch below.
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        // Unsigned values above the signed maximum saturate: 18446744073709551615 gives
        // 9223372036854775807.
        return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(u);
    }
    if (value.is_number_float()) {
        // Truncation comes before the range checks, so 2.9 gives 2 and -2.9 gives -2. Infinities
        // pass the NaN test and are caught by the range checks below.
        const double d = std::trunc(value.get<double>());
        if (std::isnan(d))
            return fallback;
        // 2^63 is exactly representable; anything at or beyond it saturates.
        if (d >= 9223372036854775808.0)
            return std::numeric_limits<std::int64_t>::max();
        // -2^63 itself is representable and in range, so only values below it saturate to the
        // minimum.
        if (d < -9223372036854775808.0)
            return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(d);
    }
    // Booleans, texts, null, arrays and objects all give the fallback.
    return fallback;
}

int jsonInt32(const Json &value, int fallback)
{
    // The fallback goes through the same clamp. 5000000000 becomes 2147483647, and -5000000000
    // becomes -2147483648.
    const auto v = jsonInt(value, fallback);
    return static_cast<int>(clampValue<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

double jsonDouble(const Json &value, double fallback)
{
    if (!value.is_number())
        return fallback;
    const double d = value.get<double>();
    // Integers convert to the nearest double. A stored NaN or infinity gives the fallback.
    return std::isfinite(d) ? d : fallback;
}

bool jsonBool(const Json &value, bool fallback)
{
    return value.is_boolean() ? value.get<bool>() : fallback;
}

QString jsonString(const Json &value, const QString &fallback)
{
    return value.is_string() ? QString::fromStdString(value.get_ref<const std::string &>())
                             : fallback;
}

const Json &jsonMap(const Json &value)
{
    // Returns the caller's own value by reference, with no copy, when it is an object.
    return value.is_object() ? value : emptyObject();
}

QStringList jsonStringList(const Json &value)
{
    QStringList out;
    if (!value.is_array())
        return out;
    // Non-text items are skipped rather than replaced, so output positions can differ from input
    // positions.
    for (const auto &item : value) {
        if (item.is_string())
            out.push_back(QString::fromStdString(item.get_ref<const std::string &>()));
    }
    return out;
}

std::vector<double> jsonDoubleList(const Json &value)
{
    std::vector<double> out;
    if (!value.is_array())
        return out;
    for (const auto &item : value) {
        if (item.is_number()) {
            const double d = item.get<double>();
            if (std::isfinite(d))
                out.push_back(d);
        }
    }
    return out;
}

std::vector<std::int64_t> jsonIntList(const Json &value)
{
    std::vector<std::int64_t> out;
    if (!value.is_array())
        return out;
    for (const auto &item : value) {
        // Booleans are not numbers here, so they are skipped. Reals are truncated, and a NaN item
        // becomes 0 through the fallback.
        if (item.is_number())
            out.push_back(jsonInt(item, 0));
    }
    return out;
}

std::vector<QStringList> jsonStringMatrix(const Json &value)
{
    std::vector<QStringList> out;
    if (!value.is_array())
        return out;
    for (const auto &row : value) {
        if (!row.is_array())
            continue;
        QStringList cells = jsonStringList(row);
        // Rows with no text cells are dropped, so output row indices can differ from the input's.
        if (!cells.isEmpty())
            out.push_back(std::move(cells));
    }
    return out;
}

const Json &jsonAt(const Json &object, const char *key)
{
    // Arrays and scalars give null without any lookup.
    if (!object.is_object())
        return nullJson();
    const auto it = object.find(key);
    return it == object.end() ? nullJson() : *it;
}

Json toJsonValue(const QStringList &list)
{
    // Starts as an array, so an empty list writes [] rather than null.
    Json out = Json::array();
    for (const auto &s : list)
        out.push_back(s.toStdString());
    return out;
}

} // namespace orv
