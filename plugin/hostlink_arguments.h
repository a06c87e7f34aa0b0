#pragma once

#include "hostlink_export.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace orv::hostlink {

// Readers of call arguments. A map argument is a QVariantMap; an entry is used only when it
// has the expected kind, otherwise the default applies.

HOSTLINK_EXPORT bool isArgumentMap(const QVariant &arguments);

// Only a boolean counts (the number 1 does not).
HOSTLINK_EXPORT bool boolArgument(const QVariantMap &map, const QString &key, bool fallback);

// A whole number of any integer type. Within the 32-bit range it is the value; a missing
// entry or one of another kind gives the default; a whole number beyond the 32-bit range
// gives nothing, so the caller can refuse it rather than act on a default.
HOSTLINK_EXPORT std::optional<qint32> intArgument(const QVariantMap &map, const QString &key,
                                                  qint32 fallback);

// Only a text counts.
HOSTLINK_EXPORT QString stringArgument(const QVariantMap &map, const QString &key,
                                       const QString &fallback);

} // namespace orv::hostlink
