#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace orv {

// Keeps the program to one instance per user session. The first instance holds a lock
// file and listens on a local socket of the same name, both in the user's runtime
// folder; a later start finds the lock taken, asks the first instance over the socket to
// come to the front, and ends. A lock or socket left by a killed instance is reclaimed.
class SingleInstanceGuard : public QObject
{
    Q_OBJECT

public:
    enum class Role {
        primary,   // this process holds the guard
        secondary, // another instance holds it
        unguarded, // the guard could not be set up; the program runs without it
    };

    static constexpr const char *kDefaultName = "orvanta_single_instance";

    // An empty folder means the user's runtime folder.
    explicit SingleInstanceGuard(QString name = QString::fromLatin1(kDefaultName),
                                 QString folder = {}, QObject *parent = nullptr);
    ~SingleInstanceGuard() override;

    Role acquire();
    Role role() const { return m_role; }

    // From a secondary instance: asks the running one to come to the front. Returns
    // whether it was reached (a first instance that is still starting may not listen yet).
    bool requestActivation(int timeoutMs = 1000) const;

    // Gives the guard up; the primary stops listening and unlocks.
    void release();

    QString socketPath() const;
    QString lockPath() const;

signals:
    // A later start asked this (primary) instance to come to the front.
    void activationRequested();

private:
    void acceptConnections();
    void readRequest(QLocalSocket *socket);

    QString m_name;
    QString m_folder;
    Role m_role = Role::unguarded;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace orv
