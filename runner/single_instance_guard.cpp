#include "single_instance_guard.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace orv {

namespace {

const QByteArray kActivateRequest = QByteArrayLiteral("activate\n");

} // namespace

SingleInstanceGuard::SingleInstanceGuard(QString name, QString folder, QObject *parent)
    : QObject(parent), m_name(std::move(name)), m_folder(std::move(folder))
{
    // The runtime folder belongs to the user alone, so no one else can take the name,
    // hold the lock or send requests.
    if (m_folder.isEmpty())
        m_folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    release();
}

QString SingleInstanceGuard::socketPath() const
{
    return m_folder.isEmpty() ? QString() : QDir(m_folder).filePath(m_name);
}

QString SingleInstanceGuard::lockPath() const
{
    return m_folder.isEmpty() ? QString() : QDir(m_folder).filePath(m_name + QLatin1String(".lock"));
}

SingleInstanceGuard::Role SingleInstanceGuard::acquire()
{
    release();
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder))
        return m_role = Role::unguarded;

    auto lock = std::make_unique<QLockFile>(lockPath());
    // Held for as long as the instance runs, however long that is; a lock whose process
    // has died is still taken over.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        return m_role = lock->error() == QLockFile::LockFailedError ? Role::secondary
                                                                     : Role::unguarded;
    }
    m_lock = std::move(lock);

    // Holding the lock, any socket file of that name was left by an instance that died.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceGuard::acceptConnections);
    if (!m_server->listen(socketPath())) {
        // Still the one instance; it just cannot be called to the front.
        delete m_server;
        m_server = nullptr;
    }
    return m_role = Role::primary;
}

void SingleInstanceGuard::release()
{
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
    m_role = Role::unguarded;
}

bool SingleInstanceGuard::requestActivation(int timeoutMs) const
{
    if (m_folder.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kActivateRequest);
    const bool written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return written;
}

void SingleInstanceGuard::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
    }
}

void SingleInstanceGuard::readRequest(QLocalSocket *socket)
{
    // One short request per connection; anything else is dropped.
    if (socket->bytesAvailable() < kActivateRequest.size())
        return;
    const QByteArray request = socket->read(kActivateRequest.size());
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    if (request == kActivateRequest)
        emit activationRequested();
}

} // namespace orv
