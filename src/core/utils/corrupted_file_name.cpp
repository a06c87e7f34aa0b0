/*
 * Builds the set-aside name beside the damaged file from its folder, its complete base name and
 * the time's ISO text, with ':' and '.' replaced by '-'.
 */
#include "core/utils/corrupted_file_name.h"

#include "models/timestamp.h"

#include <QFileInfo>

namespace orv {

QString corruptedFileName(const QString &file, const Timestamp &time)
{
    QString stamp = QString::fromStdString(time.toIsoString());
    // ':' cannot appear in a Windows file name.
    stamp.replace(QLatin1Char(':'), QLatin1Char('-')).replace(QLatin1Char('.'), QLatin1Char('-'));
    const QFileInfo info(file);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".corrupted.")
        + stamp + QStringLiteral(".json");
}

} // namespace orv
