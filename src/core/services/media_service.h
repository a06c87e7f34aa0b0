#pragma once

#include "core/services/asset_directory.h"
#include "core/services/media_kind.h"
#include "models/enums/model_enums.h"

#include <QString>

#include <optional>

namespace orv {

// Tells the kind of a medium from its file extension. Holds nothing; views may make
// their own instance.
class MediaService
{
public:
    // The kind by the lower-cased extension of the source's last path segment; for an
    // address with a scheme (https://host/a.mp4?x=1) the extension of its path. Never fails.
    static MediaKind detectKind(const QString &source);

    // The folder under assets/ that stores a kind; none for unknown.
    static std::optional<AssetDirectory> assetDirectoryFor(MediaKind kind);
    // The lower-cased scheme of an address ("https" of "HTTPS://x"); empty for a file path,
    // where a single letter before ":" is a drive.
    static QString urlScheme(const QString &source);
    // The lower-cased extension with its dot (".jpg"), empty when the segment has none.
    static QString extensionOf(const QString &path);
};

} // namespace orv
