/*
 * Splits an ORV_ENUM value list into names, one per comma, each of them trimmed.
 */
#include "models/enums/enum_support.h"

namespace orv::detail {

std::vector<QString> splitEnumNames(const char *list)
{
    std::vector<QString> names;
    const auto parts = QString::fromLatin1(list).split(QLatin1Char(','));
    names.reserve(parts.size());
    // Trimming removes the spaces that stringifying leaves after each comma.
    for (const auto &part : parts)
        names.push_back(part.trimmed());
    return names;
}

} // namespace orv::detail
