/*
 * Publishes a signature PNG over HTTP for a limited time. publish() starts a background copy to
 * disk and ranks the local addresses. It then makes sure the server listens, installs the image
 * under a new random path and restarts the expiry timer. The loopback listener picks the port, and
 * later listeners reuse it. The listeners are children of the HTTP server, so deleting the server
 * in stop() removes them too.
 */
#include "core/signature/signature_share_service.h"

#include "core/services/file_service.h"
#include "core/signature/limited_tcp_server.h"
#include "core/signature/signature_http_server.h"
#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"

#include <QDir>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtConcurrent>

#include <array>
#include <exception>

namespace orv {

namespace {

// 128 random bits from the system's generator as 32 hex digits.
QString drawToken()
{
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), int(words.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words.data()), sizeof(words)).toHex());
}

} // namespace

SignatureShareService::SignatureShareService(QObject *parent)
    : SignatureShareService(ClockSource::system(), {}, parent)
{
}

SignatureShareService::SignatureShareService(ClockSource &clock, Options options, QObject *parent)
    : QObject(parent), m_clock(clock), m_options(std::move(options)),
      m_openConnections(std::make_shared<int>(0)), m_expiry(clock.createTimer())
{
    m_expiry->setSingleShot(true);
    // Expiry runs the same stop() that a caller would.
    connect(m_expiry.get(), &ClockTimer::timeout, this, [this] { stop(); });
}

SignatureShareService::~SignatureShareService()
{
    // Waits for a pending copy so the background write cannot outlive the service.
    m_lastCopy.waitForFinished();
    stop();
}

QString SignatureShareService::exportFolder() const
{
    QString documents = m_options.documentsDir;
    if (documents.isEmpty())
        documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).filePath(QStringLiteral("orvanta/signature_exports"));
}

QString SignatureShareService::copyFileName(qint64 epochMs)
{
    return QStringLiteral("signature_%1.png").arg(epochMs);
}

SignatureShareInfo SignatureShareService::publish(const QByteArray &png)
{
    // Named by wall-clock milliseconds, so two publishes in the same millisecond write the same
    // file name.
    const QString file =
        QDir(exportFolder()).filePath(copyFileName(m_clock.now().toMSecsSinceEpoch()));
    // The file and png are captured by value, so the task never touches the service; each publish
    // replaces m_lastCopy without waiting for the earlier copy.
    m_lastCopy = QtConcurrent::run([file, png]() -> QString {
        try {
            FileService::writeUtf8Atomically(file, png);
            return file;
        } catch (const std::exception &) {
            return {}; // a copy that cannot be saved does not stop the sharing
        }
    });

    SignatureShareInfo info;
    info.candidates = m_options.adapters ? SignatureAddressRanking::rank(m_options.adapters)
                                         : SignatureAddressRanking::rank(&SignatureAddressRanking::systemAdapters);
    if (!ensureListening(info.candidates)) {
        // On failure there is no url and no path, the port stays 0, and the host is the first
        // ranked address or empty.
        info.host = info.candidates.value(0);
        return info;
    }
    // A fresh token on each publish replaces the previous path, so earlier links now get 404.
    info.path = QStringLiteral("/%1/signature.png").arg(drawToken());
    m_server->setContent(info.path, png);
    info.port = m_port;
    // When no candidate could be bound, the link points at loopback and works only on this
    // machine.
    info.host = info.candidates.isEmpty() ? QStringLiteral("127.0.0.1") : info.candidates.first();
    info.url = info.urlFor(info.host);
    // The lifetime counts from the latest publish.
    m_expiry->start(kShareLifetimeMs);
    return info;
}

bool SignatureShareService::ensureListening(QStringList &candidates)
{
    if (!m_server) {
        m_server = new SignatureHttpServer(this);
        // Port 0 lets the system pick a free port; the server is kept only if loopback can be
        // bound.
        LimitedTcpServer *loopback = listenOn(m_options.loopback, 0);
        if (!loopback) {
            // stop() schedules the new server for deletion and emits stopped().
            stop();
            return false;
        }
        m_port = loopback->serverPort();
    }
    // Every candidate on the same port; one that cannot be bound would give a dead link.
    QStringList reachable;
    for (const QString &ip : std::as_const(candidates)) {
        // Addresses already bound by an earlier publish are kept; an unparsable address becomes a
        // null QHostAddress, which listenOn() rejects.
        if (m_listeners.contains(ip) || listenOn(QHostAddress(ip), m_port))
            reachable.append(ip);
    }
    candidates = reachable;
    return true;
}

LimitedTcpServer *SignatureShareService::listenOn(const QHostAddress &address, quint16 port)
{
    // Only given addresses: never the wildcard.
    if (address.isNull() || address == QHostAddress(QHostAddress::AnyIPv4)
        || address == QHostAddress(QHostAddress::Any))
        return nullptr;
    // Parented to the server so it is deleted with it; every listener shares the one
    // open-connection count.
    auto *listener = new LimitedTcpServer(m_clock, m_openConnections, m_server);
    if (!listener->listen(address, port)) {
        delete listener;
        return nullptr;
    }
    m_server->bind(listener);
    m_listeners.insert(address.toString(), listener);
    return listener;
}

void SignatureShareService::stop()
{
    m_expiry->stop();
    // With no server nothing is running, and stopped() is not emitted.
    if (!m_server)
        return;
    // Listening ends now; the connections still open go with the server.
    for (LimitedTcpServer *listener : std::as_const(m_listeners))
        listener->close();
    m_listeners.clear();
    m_server->clearContent();
    // Deleted on a later event-loop turn, and the listeners go with it as its children.
    m_server->deleteLater();
    m_server = nullptr;
    m_port = 0;
    emit stopped();
}

} // namespace orv
