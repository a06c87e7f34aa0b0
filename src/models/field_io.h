#pragma once

#include "models/json_readers.h"
#include "models/timestamp.h"

#include <concepts>
#include <optional>
#include <type_traits>

// A small field-descriptor layer. A record lists its fields once, in written order:
//
//     template <class F> void fields(F &f)
//     {
//         f("content", content);
//         f("fontSize", fontSize, Range{8, 200});
//     }
//
// FieldReader fills each field from a JSON object with the tolerant rules (the field's
// current value, i.e. its member initialiser, is the default; a Range clamps numbers);
// FieldWriter appends each field to a JSON object in the same order. Rules that a table
// cannot say (a list whose empty value means its default, two fields that depend on each
// other) go in an optional afterRead() of the record.
namespace orv {

// Closed range applied to a number when it is read (never on write or copy).
struct Range
{
    double lo;
    double hi;
};

template <class T>
concept JsonRecord = requires(const Json &j, const T &t) {
    { T::fromJson(j) } -> std::same_as<T>;
    { t.toJson() } -> std::same_as<Json>;
};

class FieldReader
{
public:
    explicit FieldReader(const Json &object);

    // The value under key, or null. Looks from just after the previous hit first, so
    // reading the keys in their written order costs one comparison each.
    const Json &at(const char *key) const;

    void operator()(const char *key, bool &v) const { v = jsonBool(at(key), v); }
    void operator()(const char *key, QString &v) const { v = jsonString(at(key), v); }
    void operator()(const char *key, int &v) const { v = jsonInt32(at(key), v); }
    void operator()(const char *key, int &v, Range r) const;
    void operator()(const char *key, std::int64_t &v) const { v = jsonInt(at(key), v); }
    void operator()(const char *key, std::int64_t &v, Range r) const;
    void operator()(const char *key, double &v) const { v = jsonDouble(at(key), v); }
    void operator()(const char *key, double &v, Range r) const;
    void operator()(const char *key, QStringList &v) const { v = jsonStringList(at(key)); }
    void operator()(const char *key, std::vector<double> &v) const { v = jsonDoubleList(at(key)); }
    void operator()(const char *key, std::vector<std::int64_t> &v) const { v = jsonIntList(at(key)); }
    void operator()(const char *key, std::vector<QStringList> &v) const { v = jsonStringMatrix(at(key)); }
    void operator()(const char *key, Timestamp &v) const { v = Timestamp::fromJsonValue(at(key)); }
    // Optional text: a text, or none when missing or null. Any other kind makes the whole
    // record unreadable: throws std::invalid_argument naming the key.
    void operator()(const char *key, std::optional<QString> &v) const;
    // A raw JSON value kept exactly as stored (missing reads as null).
    void operator()(const char *key, Json &v) const { v = at(key); }

    template <ModelEnum E>
    void operator()(const char *key, E &v) const { v = enumFromName(at(key), v); }

    // Nested record: read from jsonMap of the value, so a bad value gives all defaults.
    template <JsonRecord R>
    void operator()(const char *key, R &v) const { v = R::fromJson(jsonMap(at(key))); }

    // Optional nested record: an object is read, anything else (null included) is none.
    template <JsonRecord R>
    void operator()(const char *key, std::optional<R> &v) const
    {
        const Json &value = at(key);
        v = value.is_object() ? std::optional<R>(R::fromJson(value)) : std::nullopt;
    }

    // List of records: object items are read in order, other items skipped.
    template <JsonRecord R>
    void operator()(const char *key, std::vector<R> &v) const { v = readRecordList<R>(at(key)); }

    template <JsonRecord R>
    static std::vector<R> readRecordList(const Json &value)
    {
        return readObjectItems(value, [](const Json &item) { return R::fromJson(item); });
    }

    // read() applied to each object item of an array, in order; other items are skipped
    // and a value that is not an array gives an empty list.
    template <class Read>
    static auto readObjectItems(const Json &value, Read &&read)
    {
        std::vector<std::decay_t<decltype(read(value))>> out;
        if (!value.is_array())
            return out;
        out.reserve(value.size());
        for (const auto &item : value) {
            if (item.is_object())
                out.push_back(read(item));
        }
        return out;
    }

private:
    const Json::object_t *m_items = nullptr;
    mutable std::size_t m_next = 0;
};

// Converts a field value into its stored JSON form.
inline Json toJsonField(bool v) { return Json(v); }
inline Json toJsonField(const QString &v) { return toJsonValue(v); }
inline Json toJsonField(int v) { return Json(static_cast<std::int64_t>(v)); }
inline Json toJsonField(std::int64_t v) { return Json(v); }
inline Json toJsonField(double v) { return Json(v); }
inline Json toJsonField(const QStringList &v) { return toJsonValue(v); }
inline Json toJsonField(const Json &v) { return v; }
inline Json toJsonField(const Timestamp &v) { return v.toJsonValue(); }
Json toJsonField(const std::vector<double> &v);
Json toJsonField(const std::vector<std::int64_t> &v);
Json toJsonField(const std::vector<QStringList> &v);

template <ModelEnum E>
Json toJsonField(E v) { return toJsonValue(enumName(v)); }

template <JsonRecord R>
Json toJsonField(const R &v) { return v.toJson(); }

template <JsonRecord R>
Json toJsonField(const std::optional<R> &v) { return v ? v->toJson() : Json(nullptr); }

// A JSON array of write(item) for each item, in order.
template <class List, class Write>
Json toJsonArray(const List &items, Write &&write)
{
    Json out = Json::array();
    auto &array = out.get_ref<Json::array_t &>();
    array.reserve(items.size());
    for (const auto &item : items)
        array.push_back(write(item));
    return out;
}

template <JsonRecord R>
Json toJsonField(const std::vector<R> &v)
{
    return toJsonArray(v, [](const R &item) { return item.toJson(); });
}

// Appends keys in call order. Keys of one record are unique by construction, so the
// writer appends without searching the object.
class FieldWriter
{
public:
    explicit FieldWriter(Json &object) : m_object(object) {}

    template <class T, class... Rules>
    void operator()(const char *key, const T &v, Rules &&...) const
    {
        append(m_object, key, toJsonField(v));
    }
    // Optional texts are written only when set.
    void operator()(const char *key, const std::optional<QString> &v) const
    {
        if (v)
            append(m_object, key, toJsonValue(*v));
    }

    static void append(Json &object, const char *key, Json value);

private:
    Json &m_object;
};

// Reads a record's fields in order, then applies its afterRead() rules.
template <class T>
void readFields(T &record, FieldReader &reader)
{
    record.fields(reader);
    const FieldReader &stored = reader;
    if constexpr (requires { record.afterRead(stored); })
        record.afterRead(stored);
    else if constexpr (requires { record.afterRead(); })
        record.afterRead();
}

// Base of the small nested records (geometry, padding, border, ...): fromJson and toJson
// come from the record's fields() list.
template <class T>
struct JsonRecordBase
{
    static T fromJson(const Json &object)
    {
        T record;
        FieldReader reader(object);
        readFields(record, reader);
        return record;
    }

    Json toJson() const
    {
        Json object = Json::object();
        FieldWriter writer(object);
        const_cast<T &>(static_cast<const T &>(*this)).fields(writer);
        return object;
    }

    bool operator==(const JsonRecordBase &) const = default;
};

} // namespace orv
