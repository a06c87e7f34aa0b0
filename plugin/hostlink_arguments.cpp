/*
 * Reads entries of a call's argument map by their exact stored type, with no conversion between
 * kinds, so the text "true" or the double 5.0 yields the fallback.
 */
#include "hostlink_arguments.h"

#include <limits>

namespace orv::hostlink {

bool isArgumentMap(const QVariant &arguments)
{
    return arguments.typeId() == QMetaType::QVariantMap;
}

bool boolArgument(const QVariantMap &map, const QString &key, bool fallback)
{
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::Bool ? value.toBool() : fallback;
}

std::optional<qint32> intArgument(const QVariantMap &map, const QString &key, qint32 fallback)
{
    const QVariant value = map.value(key);
    switch (value.typeId()) {
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const qulonglong number = value.toULongLong();
        // Example: an unsigned 3000000000 exceeds 2147483647 and gives nothing, while 42 comes
        // back as 42.
        if (number > qulonglong(std::numeric_limits<qint32>::max()))
            return std::nullopt;
        return qint32(number);
    }
    case QMetaType::LongLong: {
        // Signed 64-bit values are checked at both ends, so -3000000000 also gives nothing.
        const qlonglong number = value.toLongLong();
        if (number < std::numeric_limits<qint32>::min()
            || number > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return qint32(number);
    }
    default:
        return fallback;
    }
}

QString stringArgument(const QVariantMap &map, const QString &key, const QString &fallback)
{
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : fallback;
}

} // namespace orv::hostlink
