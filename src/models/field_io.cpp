/*
 * Implements the out-of-line parts of field input and output: key lookup in a stored object,
 * clamped number reads, optional text, conversion of number and text-row lists to JSON, and direct
 * key appending. Both the reader and the writer treat the ordered object as a vector of pairs, so
 * keys taken or added in written order need no full search.
 */
#include "models/field_io.h"

#include <stdexcept>

namespace orv {

FieldReader::FieldReader(const Json &object)
{
    if (object.is_object())
        m_items = &object.get_ref<const Json::object_t &>();
}

const Json &FieldReader::at(const char *key) const
{
    // A single shared null is returned for missing keys, so callers always receive a reference.
    static const Json null;
    if (!m_items)
        return null;
    // ordered_map is a vector of pairs; index it as one.
    const auto &items = static_cast<const std::vector<Json::object_t::value_type> &>(*m_items);
    const std::size_t n = items.size();
    // The scan starts at m_next and wraps around. With keys a, b, c and m_next at 3 after reading
    // c, asking for a wraps i from 3 to 0.
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t i = m_next + k;
        if (i >= n)
            i -= n;
        if (items[i].first == key) {
            m_next = i + 1;
            return items[i].second;
        }
    }
    return null;
}

void FieldReader::operator()(const char *key, std::optional<QString> &v) const
{
    const Json &value = at(key);
    if (value.is_string())
        v = QString::fromStdString(value.get_ref<const std::string &>());
    else if (value.is_null())
        v.reset();
    else
        throw std::invalid_argument(std::string(key) + ": expected a text or null");
}

void FieldReader::operator()(const char *key, int &v, Range r) const
{
    const auto read = jsonInt(at(key), v);
    // Clamp in 64 bits first so that no value overflows int.
    v = static_cast<int>(clampValue<std::int64_t>(read, static_cast<std::int64_t>(r.lo),
                                                  static_cast<std::int64_t>(r.hi)));
}

void FieldReader::operator()(const char *key, std::int64_t &v, Range r) const
{
    v = clampValue<std::int64_t>(jsonInt(at(key), v), static_cast<std::int64_t>(r.lo),
                                 static_cast<std::int64_t>(r.hi));
}

void FieldReader::operator()(const char *key, double &v, Range r) const
{
    v = clampValue(jsonDouble(at(key), v), r.lo, r.hi);
}

Json toJsonField(const std::vector<double> &v)
{
    Json out = Json::array();
    for (double d : v)
        out.push_back(d);
    return out;
}

Json toJsonField(const std::vector<std::int64_t> &v)
{
    Json out = Json::array();
    for (auto i : v)
        out.push_back(i);
    return out;
}

Json toJsonField(const std::vector<QStringList> &v)
{
    Json out = Json::array();
    // Each row becomes a nested array of its texts.
    for (const auto &row : v)
        out.push_back(toJsonValue(row));
    return out;
}

void FieldWriter::append(Json &object, const char *key, Json value)
{
    // A target that is not an object is replaced by an empty object before the key is appended.
    if (!object.is_object())
        object = Json::object();
    // ordered_map is a vector of pairs; appending directly skips its linear key search.
    auto &items = object.get_ref<Json::object_t &>();
    static_cast<std::vector<Json::object_t::value_type> &>(items).emplace_back(key,
                                                                                std::move(value));
}

} // namespace orv
