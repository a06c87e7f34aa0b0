#include "core/signature/limited_tcp_server.h"

#include "core/debug_print.h"
#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"

#include <QTcpSocket>

namespace orv {

namespace {

// Watches one accepted connection: it lives as a child of the socket, so it counts the
// connection as open exactly as long as the socket exists, whatever else disconnects
// from the socket's signals.
class ConnectionWatch : public QObject
{
public:
    ConnectionWatch(QTcpSocket *socket, ClockSource &clock, std::shared_ptr<int> open)
        : QObject(socket), m_socket(socket), m_open(std::move(open)), m_idle(clock.createTimer().release())
    {
        ++*m_open;
        m_idle->setParent(this);
        m_idle->setSingleShot(true);
        connect(m_idle, &ClockTimer::timeout, this, [this] { closeSoon(); });
        m_idle->start(LimitedTcpServer::kIdleTimeoutMs);
        // Connected before the HTTP server's own reader, so the new bytes are seen here
        // before that reader takes them.
        connect(socket, &QTcpSocket::readyRead, this,
                [this] { runGuarded(QStringLiteral("签名服务连接"), [this] { received(); }); });
    }
    ~ConnectionWatch() override { --*m_open; }

private:
    void received()
    {
        const qint64 fresh = m_socket->bytesAvailable();
        m_received += fresh;
        if (!m_headComplete) {
            const qint64 room = LimitedTcpServer::kMaxHeadBytes + 4 - m_head.size();
            if (room > 0)
                m_head += m_socket->peek(std::min(fresh, room));
            m_headComplete = m_head.contains("\r\n\r\n");
            if (!m_headComplete && m_received > LimitedTcpServer::kMaxHeadBytes)
                return closeSoon();
        }
        if (m_received > LimitedTcpServer::kMaxReceivedBytes)
            return closeSoon();
        m_idle->start(LimitedTcpServer::kIdleTimeoutMs);
    }

    // The HTTP server's reader runs after this one for the same data, so the socket is
    // ended on the next turn, not under it. The read buffer's cap keeps what it holds small.
    void closeSoon()
    {
        if (m_closing)
            return;
        m_closing = true;
        m_idle->stop();
        QMetaObject::invokeMethod(
            m_socket,
            [socket = m_socket] {
                socket->abort();
                socket->deleteLater();
            },
            Qt::QueuedConnection);
    }

    QTcpSocket *m_socket;
    std::shared_ptr<int> m_open;
    ClockTimer *m_idle;
    QByteArray m_head;
    qint64 m_received = 0;
    bool m_headComplete = false;
    bool m_closing = false;
};

} // namespace

LimitedTcpServer::LimitedTcpServer(ClockSource &clock, std::shared_ptr<int> openConnections, QObject *parent)
    : QTcpServer(parent), m_clock(clock), m_open(std::move(openConnections))
{
}

void LimitedTcpServer::incomingConnection(qintptr socketDescriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor) || *m_open >= kMaxOpenConnections) {
        socket->abort();
        delete socket;
        return;
    }
    // The HTTP reader keeps a request's bytes until it is complete; one more byte than
    // the limit lets the watch see the limit passed.
    socket->setReadBufferSize(kMaxReceivedBytes + 1);
    new ConnectionWatch(socket, m_clock, m_open);
    addPendingConnection(socket);
}

} // namespace orv
