#pragma once

#include <QString>

#include <functional>

namespace orv {

// Which sources may reach the media engine. Addresses pass as written when they are http,
// https, rtsp or rtmp streams or capture devices (av://v4l2:, av://dshow:, dshow://); every
// other engine address is refused, above all av:// filter graphs, which can read and write
// files and arrive with imported show packages. Anything else is a stored file and plays only
// as the path the resolver gives (which keeps it inside the storage root).
class MediaSourcePolicy
{
public:
    using Resolver = std::function<QString(const QString &source)>;

    // Without a resolver a stored source plays as its trimmed text (tests).
    explicit MediaSourcePolicy(Resolver resolveStored = {}, bool allowFilterGraphs = false);

    // What the player opens for the source. Throws RepositoryException for a refused
    // address; the resolver's own failures pass through.
    QString playable(const QString &source) const;

    // Whether the trimmed text is an address the policy lets through as written.
    bool isAllowedAddress(const QString &source) const;
    // Whether the text names an engine address or protocol ("scheme://", "av://...").
    static bool looksLikeAddress(const QString &source);

private:
    Resolver m_resolveStored;
    bool m_allowFilterGraphs;
};

} // namespace orv
