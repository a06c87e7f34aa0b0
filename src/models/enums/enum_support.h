#pragma once

#include <QString>
#include <QStringList>

#include <type_traits>
#include <vector>

namespace orv::detail {
// Turns the stringified value list of ORV_ENUM ("a, b, c") into its names.
std::vector<QString> splitEnumNames(const char *list);
}

// Declares an enumeration together with its value names in declared order.
// Names are the lowerCamelCase identifiers; they are what stored files hold.
#define ORV_ENUM(Name, ...)                                                                   \
    enum class Name { __VA_ARGS__ };                                                          \
    inline const std::vector<QString> &enumNames(Name)                                        \
    {                                                                                         \
        static const std::vector<QString> names = ::orv::detail::splitEnumNames(#__VA_ARGS__); \
        return names;                                                                         \
    }                                                                                         \
    inline const char *enumTypeName(Name) { return #Name; }

namespace orv {

template <class E>
concept ModelEnum = std::is_enum_v<E> && requires(E e) { enumNames(e); };

template <ModelEnum E>
QString enumName(E value)
{
    const auto &names = enumNames(E{});
    const auto index = static_cast<std::size_t>(value);
    return index < names.size() ? names[index] : QString();
}

// All values of an enumeration in declared order.
template <ModelEnum E>
std::vector<E> enumValues()
{
    std::vector<E> values;
    const auto count = enumNames(E{}).size();
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(static_cast<E>(i));
    return values;
}

// Exact, case-sensitive match against the names; no trimming.
template <ModelEnum E>
E enumFromText(const QString &text, E fallback)
{
    const auto &names = enumNames(E{});
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text)
            return static_cast<E>(i);
    }
    return fallback;
}

// Diagnostic form, e.g. "ComponentType.text".
template <ModelEnum E>
QString enumToString(E value)
{
    return QString::fromLatin1(enumTypeName(value)) + QLatin1Char('.') + enumName(value);
}

} // namespace orv
