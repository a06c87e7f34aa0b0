#pragma once

#include "models/enums/enum_support.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace orv {

// Ordered so that stored files keep the key order they were written in.
using Json = nlohmann::ordered_json;

// A colour: 32-bit ARGB, held exactly as read so that any stored number
// (above 0x7FFFFFFF, negative or out of range) is written back unchanged.
using Argb = std::int64_t;

// Tolerant readers: a missing or wrongly typed value gives the fallback; they never throw.

// A number truncated toward zero; reals beyond the 64-bit range saturate, NaN gives the fallback.
std::int64_t jsonInt(const Json &value, std::int64_t fallback);
// jsonInt saturated to the range of int.
int jsonInt32(const Json &value, int fallback);
// A finite number as a real; texts, null and non-finite values give the fallback.
double jsonDouble(const Json &value, double fallback);
bool jsonBool(const Json &value, bool fallback);
QString jsonString(const Json &value, const QString &fallback = {});
// The value when it is an object, else an empty object.
const Json &jsonMap(const Json &value);
// The text items of an array in order; anything else is dropped.
QStringList jsonStringList(const Json &value);
// The number items of an array in order, as reals.
std::vector<double> jsonDoubleList(const Json &value);
// The number items of an array in order, truncated toward zero.
std::vector<std::int64_t> jsonIntList(const Json &value);
// An array of arrays of texts (rows of cells): the text cells of each array item; other
// items, and rows left without cells, are dropped. Anything but an array gives no rows.
std::vector<QStringList> jsonStringMatrix(const Json &value);

// The value under key when the object has it, else a null value.
const Json &jsonAt(const Json &object, const char *key);

template <ModelEnum E>
E enumFromName(const Json &value, E fallback)
{
    if (!value.is_string())
        return fallback;
    return enumFromText(QString::fromStdString(value.get_ref<const std::string &>()), fallback);
}

// Writes a text as a JSON string (UTF-8).
inline Json toJsonValue(const QString &text) { return Json(text.toStdString()); }
Json toJsonValue(const QStringList &list);

template <class T>
T clampValue(T value, T lo, T hi)
{
    return value < lo ? lo : (value > hi ? hi : value);
}

} // namespace orv
