#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QString>

namespace orv {

// Answers the one published image and nothing else: GET or HEAD of the secret path gets
// the PNG (exact length, never cached), every other request 404 without a body. One
// request per connection: the connection is closed once the answer is out. The image is
// held in memory; no file is ever served.
class SignatureHttpServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    using QAbstractHttpServer::QAbstractHttpServer;

    void setContent(const QString &path, const QByteArray &png);
    void clearContent();
    QString path() const { return m_path; }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    void answer(QTcpSocket *socket, bool found, bool withBody);

    QString m_path;
    QByteArray m_png;
    QByteArray m_foundHead;
};

} // namespace orv
