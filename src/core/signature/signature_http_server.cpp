/*
 * Serves one in-memory PNG under the path given to setContent(). Each request gets a complete
 * response, and then the connection is closed. The response head is built once per content and
 * written unchanged by every matching answer.
 */
#include "core/signature/signature_http_server.h"

#include <QHttpServerRequest>
#include <QTcpSocket>

namespace orv {

void SignatureHttpServer::setContent(const QString &path, const QByteArray &png)
{
    m_path = path;
    m_png = png;
    // The length comes from the PNG when it is set, so a HEAD answer reports the same
    // Content-Length as a GET.
    m_foundHead = QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: ")
                  + QByteArray::number(png.size())
                  + QByteArrayLiteral("\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n");
}

void SignatureHttpServer::clearContent()
{
    m_path.clear();
    m_png.clear();
    m_foundHead.clear();
}

bool SignatureHttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const auto method = request.method();
    const bool readable = method == QHttpServerRequest::Method::Get || method == QHttpServerRequest::Method::Head;
    // Only the URL path is compared, so a query string does not prevent a match; an empty m_path
    // matches nothing.
    const bool found = readable && !m_path.isEmpty() && request.url().path() == m_path;
    answer(socket, found, method != QHttpServerRequest::Method::Head);
    // Returning true marks every request as handled, including those answered 404.
    return true;
}

void SignatureHttpServer::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    answer(socket, false, false);
}

void SignatureHttpServer::answer(QTcpSocket *socket, bool found, bool withBody)
{
    if (found) {
        socket->write(m_foundHead);
        if (withBody)
            socket->write(m_png);
    } else {
        socket->write(QByteArrayLiteral("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
    }
    // One request per connection: the rest of what it sent is not read.
    socket->disconnectFromHost();
}

} // namespace orv
