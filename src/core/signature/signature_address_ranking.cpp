/*
 * Orders the machine's IPv4 addresses by how likely a phone on the same network reaches them. Each
 * adapter name gets a score from two word lists, and each of its addresses inherits that score,
 * plus one for 192.168.x.x. rank() drops loopback and link-local addresses, merges duplicates and
 * sorts best first. systemAdapters() supplies the real adapters from QNetworkInterface.
 */
#include "core/signature/signature_address_ranking.h"

#include <QNetworkInterface>

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace orv {

namespace {

// Matched as substrings of the lowercased name, so short words such as "lan" or "eth" also hit
// longer names that contain them.
const QStringList &physicalWords()
{
    static const QStringList words{
        QStringLiteral("以太网"), QStringLiteral("ethernet"), QStringLiteral("wi-fi"), QStringLiteral("wifi"),
        QStringLiteral("wlan"), QStringLiteral("无线"), QStringLiteral("本地连接"), QStringLiteral("lan"),
        QStringLiteral("eth"), QStringLiteral("enp"), QStringLiteral("enx")};
    return words;
}

// Checked independently of the physical list, so a name matching both lists ends up negative.
const QStringList &virtualWords()
{
    static const QStringList words{
        QStringLiteral("tap"), QStringLiteral("tun"), QStringLiteral("vether"), QStringLiteral("vethernet"),
        QStringLiteral("docker"), QStringLiteral("wsl"), QStringLiteral("virtualbox"), QStringLiteral("vmware"),
        QStringLiteral("hyper-v"), QStringLiteral("hyperv"), QStringLiteral("ndis"), QStringLiteral("loopback"),
        QStringLiteral("tailscale"), QStringLiteral("zerotier"), QStringLiteral("openvpn"),
        QStringLiteral("wireguard"), QStringLiteral("mullvad"), QStringLiteral("hamachi"), QStringLiteral("vpn"),
        QStringLiteral("proxy"), QStringLiteral("radmin"), QStringLiteral("citrix"), QStringLiteral("sstp"),
        QStringLiteral("pseudo")};
    return words;
}

bool containsAny(const QString &text, const QStringList &words)
{
    return std::any_of(words.begin(), words.end(), [&](const QString &w) { return text.contains(w); });
}

} // namespace

int SignatureAddressRanking::scoreAdapterName(const QString &name)
{
    const QString lower = name.toLower();
    // Example: "vEthernet (WSL)" contains "ethernet" (3) and "vethernet" (minus 5), giving -2;
    // "Wi-Fi" gives 3.
    const int score = containsAny(lower, physicalWords()) ? 3 : 0;
    return containsAny(lower, virtualWords()) ? score - 5 : score;
}

QStringList SignatureAddressRanking::rank(const QList<NetworkAdapter> &adapters)
{
    // Insertion-ordered address -> score.
    std::vector<std::pair<QString, int>> scored;
    for (const NetworkAdapter &adapter : adapters) {
        const int adapterScore = scoreAdapterName(adapter.name);
        for (const QString &ip : adapter.ipv4) {
            // A phone cannot reach loopback or self-assigned link-local addresses.
            if (ip.startsWith(QLatin1String("127.")) || ip.startsWith(QLatin1String("169.254.")))
                continue;
            const int score = adapterScore + (ip.startsWith(QLatin1String("192.168.")) ? 1 : 0);
            auto found = std::find_if(scored.begin(), scored.end(), [&](const auto &e) { return e.first == ip; });
            // A first sighting is clamped to 0; a repeat keeps the higher of the stored and the
            // new score, and the stored score is already at least 0.
            if (found == scored.end())
                scored.emplace_back(ip, std::max(0, score));
            else
                found->second = std::max(found->second, score);
        }
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    QStringList ranked;
    for (const auto &entry : scored)
        ranked.append(entry.first);
    return ranked;
}

QStringList SignatureAddressRanking::rank(const NetworkAdapterLister &lister)
{
    QList<NetworkAdapter> adapters;
    // An empty lister gives no adapters. A lister that throws a std::exception leaves the list
    // empty, so the result is empty too.
    try {
        if (lister)
            adapters = lister();
    } catch (const std::exception &) {
        // The listing failed: no addresses from it.
    }
    return rank(adapters);
}

QList<NetworkAdapter> SignatureAddressRanking::systemAdapters()
{
    QList<NetworkAdapter> adapters;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        // An up loopback interface is still listed here; rank() later drops its 127.x address.
        if (!(iface.flags() & QNetworkInterface::IsUp))
            continue;
        NetworkAdapter adapter{iface.humanReadableName(), {}};
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                adapter.ipv4.append(entry.ip().toString());
        }
        if (!adapter.ipv4.isEmpty())
            adapters.append(adapter);
    }
    return adapters;
}

} // namespace orv
