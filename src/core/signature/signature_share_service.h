#pragma once

#include "core/signature/signature_address_ranking.h"
#include "core/signature/signature_share_info.h"

#include <QFuture>
#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QPointer>

#include <memory>

namespace orv {

class ClockSource;
class ClockTimer;
class SignatureHttpServer;
class LimitedTcpServer;

// Hands the latest signature to a visitor's phone on the local network while its result is
// shown. A publish keeps the PNG in memory under a fresh secret path, saves a copy in the
// documents folder (off the UI thread) and makes sure a small HTTP server listens on
// 127.0.0.1 and on each ranked local address, all on one system-chosen port. The server
// stops and forgets the image on stop(), and at the latest kShareLifetimeMs after the
// publish. Runs on the UI thread.
class SignatureShareService : public QObject
{
    Q_OBJECT
public:
    static constexpr int kShareLifetimeMs = 10 * 60 * 1000;

    struct Options
    {
        // The documents folder; empty: the user's own.
        QString documentsDir;
        // The adapters to rank; empty: the system's.
        NetworkAdapterLister adapters;
        // Where the server always listens; tests give one that cannot be bound.
        QHostAddress loopback = QHostAddress(QHostAddress::LocalHost);
    };

    explicit SignatureShareService(QObject *parent = nullptr);
    SignatureShareService(ClockSource &clock, Options options, QObject *parent = nullptr);
    ~SignatureShareService() override;

    // Never fails: a server that cannot be started gives no url and port 0. Candidates
    // whose address cannot be bound on the port are left out.
    SignatureShareInfo publish(const QByteArray &png);
    // Stops the server and drops the image; a later publish starts afresh.
    void stop();

    bool isServing() const { return m_server != nullptr; }
    quint16 port() const { return m_port; }
    // The copy of the latest publish: its path, or an empty text when it failed.
    QFuture<QString> lastCopy() const { return m_lastCopy; }
    // "<documents>/orvanta/signature_exports".
    QString exportFolder() const;
    static QString copyFileName(qint64 epochMs);

signals:
    void stopped();

private:
    bool ensureListening(QStringList &candidates);
    LimitedTcpServer *listenOn(const QHostAddress &address, quint16 port);

    ClockSource &m_clock;
    Options m_options;
    SignatureHttpServer *m_server = nullptr;
    QMap<QString, LimitedTcpServer *> m_listeners;
    std::shared_ptr<int> m_openConnections;
    quint16 m_port = 0;
    std::unique_ptr<ClockTimer> m_expiry;
    QFuture<QString> m_lastCopy;
};

} // namespace orv
