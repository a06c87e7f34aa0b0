#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orv {

// What publishing a signature gave: the download address (none when no server could be
// started), the port, the host used in the address, the secret path of this publish and
// the machine's ranked IPv4 addresses. The empty value stands for "nothing published".
struct SignatureShareInfo
{
    std::optional<QString> url;
    int port = 0;
    QString host;
    QString path;
    QStringList candidates;

    // The address of the same image through another of the candidate hosts.
    QString urlFor(const QString &otherHost) const
    {
        return QStringLiteral("http://%1:%2%3").arg(otherHost).arg(port).arg(path);
    }
};

} // namespace orv
