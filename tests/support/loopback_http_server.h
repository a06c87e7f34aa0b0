#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

namespace orv::test {

// A loopback HTTP/1.1 server that answers each request with what the test wrote, byte for
// byte: a head without a content length, a body that stops halfway, or no answer at all.
// What a real server would never do is what the download and check code must survive.
class LoopbackHttpServer : public QObject
{
public:
    struct Answer
    {
        // The whole head ("HTTP/1.1 200 OK\r\n...\r\n\r\n"); empty: never answer.
        QByteArray head;
        QByteArray body;
        // After the body: keep the connection open (a stalled transfer) or close it.
        bool stallAfterBody = false;
    };
    using Handler = std::function<Answer(const QByteArray &requestLine)>;

    explicit LoopbackHttpServer(Handler handler) : m_handler(std::move(handler))
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                m_sockets.append(socket);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
    }

    QString origin() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }

    // The request lines received ("GET /path HTTP/1.1").
    const QList<QByteArray> &requests() const { return m_requests; }
    // The request heads received, whole.
    const QList<QByteArray> &heads() const { return m_heads; }

    static Answer ok(const QByteArray &body, bool withLength = true)
    {
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
        if (withLength)
            head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        return {head, body};
    }
    static Answer status(int code, const QByteArray &body = "not here")
    {
        return {"HTTP/1.1 " + QByteArray::number(code) + " Status\r\nContent-Length: "
                    + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n",
                body};
    }

private:
    void serve(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        buffer.clear();
        m_heads.append(head);
        const QByteArray line = head.left(head.indexOf("\r\n"));
        m_requests.append(line);
        const Answer answer = m_handler(line);
        if (answer.head.isEmpty())
            return;
        socket->write(answer.head);
        socket->write(answer.body);
        if (!answer.stallAfterBody)
            socket->disconnectFromHost();
    }

    Handler m_handler;
    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_sockets;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QByteArray> m_requests;
    QList<QByteArray> m_heads;
};

} // namespace orv::test
