/*
 * Tells a source's media kind from the lowercased extension of its last path segment, looked up in
 * a table built once. A source that starts with a URL scheme is parsed as a URL first, so only its
 * path is examined and any query or fragment is ignored. Kinds then map to asset folders, the
 * three document kinds sharing one.
 */
#include "core/services/media_service.h"

#include <QHash>
#include <QUrl>

namespace orv {

namespace {

const QHash<QString, MediaKind> &kindsByExtension()
{
    // Built on first use; keys are lowercase and keep their leading dot, matching what extensionOf
    // returns.
    static const QHash<QString, MediaKind> kinds = [] {
        QHash<QString, MediaKind> table;
        const auto add = [&](MediaKind kind, std::initializer_list<const char *> extensions) {
            for (const char *extension : extensions)
                table.insert(QString::fromLatin1(extension), kind);
        };
        add(MediaKind::image, {".jpg", ".jpeg", ".png", ".webp", ".gif", ".bmp"});
        add(MediaKind::video, {".mp4", ".mov", ".m4v", ".webm", ".avi", ".mkv", ".flv"});
        add(MediaKind::audio, {".mp3", ".wav", ".flac", ".aac", ".m4a", ".ogg", ".opus"});
        add(MediaKind::pdf, {".pdf"});
        add(MediaKind::word, {".doc", ".docx"});
        add(MediaKind::presentation, {".ppt", ".pptx"});
        return table;
    }();
    return kinds;
}

} // namespace

QString MediaService::urlScheme(const QString &source)
{
    const QString text = source.trimmed();
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // No colon gives -1, and a colon at index 1 means a drive path such as "C:\x", so neither
    // counts as a scheme.
    if (colon < 2)
        return {};
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = text.at(i);
        const bool allowed = c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.';
        if (c.unicode() > 0x7f || !allowed || (i == 0 && !c.isLetter()))
            return {};
    }
    return text.left(colon).toLower();
}

QString MediaService::extensionOf(const QString &path)
{
    // Both separators count; with neither, -1 + 1 makes the segment the whole path.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')),
                                     path.lastIndexOf(QLatin1Char('\\')));
    const QStringView segment = QStringView(path).mid(slash + 1);
    const qsizetype dot = segment.lastIndexOf(QLatin1Char('.'));
    // No dot, or a name such as ".hidden" whose only dot leads.
    if (dot <= 0)
        return {};
    // "a/b.tar.GZ" gives ".gz".
    return segment.mid(dot).toString().toLower();
}

MediaKind MediaService::detectKind(const QString &source)
{
    QString path = source.trimmed();
    // Only an address goes through the URL parser: in a plain file name "#" and "?" are
    // ordinary characters, not the start of a fragment or query.
    if (!urlScheme(path).isEmpty()) {
        const QUrl url(path);
        if (url.isValid() && !url.path().isEmpty())
            path = url.path();
    }
    return kindsByExtension().value(extensionOf(path), MediaKind::unknown);
}

std::optional<AssetDirectory> MediaService::assetDirectoryFor(MediaKind kind)
{
    switch (kind) {
    case MediaKind::image:
        return AssetDirectory::images;
    case MediaKind::video:
        return AssetDirectory::videos;
    case MediaKind::audio:
        return AssetDirectory::audio;
    case MediaKind::pdf:
    case MediaKind::word:
    case MediaKind::presentation:
        return AssetDirectory::documents;
    // An unknown kind has no asset folder and yields nullopt.
    case MediaKind::unknown:
        break;
    }
    return std::nullopt;
}

} // namespace orv
