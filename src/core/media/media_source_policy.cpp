/*
 * Decides which string the player is given for a media source. Allowed stream and capture
 * addresses pass through trimmed, any other engine address is refused with an exception, and
 * everything else goes to the stored-file resolver. playable tests isAllowedAddress before
 * looksLikeAddress so that accepted protocols are never caught by the general refusal.
 */
#include "core/media/media_source_policy.h"

#include "core/errors/app_exceptions.h"

#include <QRegularExpression>

namespace orv {

namespace {

// Case-insensitive; an empty prefix list gives false.
bool startsWithAny(const QString &text, std::initializer_list<const char *> prefixes)
{
    for (const char *prefix : prefixes) {
        if (text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

MediaSourcePolicy::MediaSourcePolicy(Resolver resolveStored, bool allowFilterGraphs)
    : m_resolveStored(std::move(resolveStored)), m_allowFilterGraphs(allowFilterGraphs)
{
}

bool MediaSourcePolicy::looksLikeAddress(const QString &source)
{
    // mpv takes "name://" as a protocol; "av:" forms of libavdevice too.
    static const QRegularExpression protocol(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    const QString text = source.trimmed();
    return protocol.match(text).hasMatch() || text.startsWith(QLatin1String("av:"), Qt::CaseInsensitive);
}

bool MediaSourcePolicy::isAllowedAddress(const QString &source) const
{
    const QString text = source.trimmed();
    if (startsWithAny(text, {"http://", "https://", "rtsp://", "rtmp://", "av://v4l2:", "av://dshow:",
                             "dshow://"}))
        return true;
    return m_allowFilterGraphs && startsWithAny(text, {"av://lavfi:"});
}

QString MediaSourcePolicy::playable(const QString &source) const
{
    const QString text = source.trimmed();
    if (isAllowedAddress(text))
        return text;
    if (looksLikeAddress(text))
        throw RepositoryException(QStringLiteral("不支持的媒体地址：") + text);
    return m_resolveStored ? m_resolveStored(text) : text;
}

} // namespace orv
