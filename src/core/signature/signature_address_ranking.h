#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace orv {

// A network adapter as the system lists it: its human name and its IPv4 addresses in
// dotted decimal, in the listed order.
struct NetworkAdapter
{
    QString name;
    QStringList ipv4;
};

using NetworkAdapterLister = std::function<QList<NetworkAdapter>()>;

// Picks the address a phone on the same network most likely reaches: physical adapters
// (Ethernet, WLAN) before virtual ones (VPNs, containers, hypervisors), 192.168.x.x ahead
// of other private ranges.
class SignatureAddressRanking
{
public:
    SignatureAddressRanking() = delete;

    // 3 for a physical adapter word, 0 otherwise; 5 less when a virtual word appears.
    static int scoreAdapterName(const QString &name);
    // The usable addresses (no loopback, no link-local) best first; equal scores keep
    // the order in which they were first listed. An address listed twice keeps its best
    // score, never below 0. A lister that throws ends the listing with what it gave.
    static QStringList rank(const QList<NetworkAdapter> &adapters);
    static QStringList rank(const NetworkAdapterLister &lister);

    // The system's adapters with their IPv4 addresses (QNetworkInterface).
    static QList<NetworkAdapter> systemAdapters();
};

} // namespace orv
