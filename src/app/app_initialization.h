#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace orv {

class ChannelMessenger;
class ServiceRegistry;

struct AppInitializationOptions
{
    // Where the services are registered; null takes AppBinding::registry().
    ServiceRegistry *registry = nullptr;
    // The messenger on which the native plug-in's channel "hostlink" is reached; without
    // one the start-with-session registration is left as it is.
    ChannelMessenger *messenger = nullptr;
    // The running program's resolved path, registered to start with the session; empty
    // takes resolvedExecutablePath().
    QString executablePath;
    // Runs on the worker thread before any file work. Start-up leaves it empty; tests act
    // out a slow storage card or a failing read with it.
    std::function<void()> beforeFileWork;
};

// The start-up initialisation. On the UI thread it registers the services (the empty
// program is current from then on); on a worker thread it prepares the storage root and
// the material library (a failure of the library is printed and passed over) and reads the
// settings; back on the UI thread it registers or removes the program's start with
// the user's session as the global setting launchAtStartup says; on a worker again it
// chooses the program to start with and loads it; on the UI thread it makes that program's
// file the repository's active file and the current program.
//
// A failure ends the initialisation where it happens: what came before stays, the empty
// program stays current. finished is emitted once, on the UI thread, and the object then
// deletes itself. The initialisation has no time limit of its own (see AppStartup).
class AppInitialization : public QObject
{
    Q_OBJECT

public:
    explicit AppInitialization(AppInitializationOptions options, QObject *parent = nullptr);
    ~AppInitialization() override;

    // Starts it; the service registration has run when this returns.
    void start();

    // The running program's path with links resolved.
    static QString resolvedExecutablePath();

signals:
    // `error` is the failure's printed form when it did not succeed.
    void finished(bool succeeded, const QString &error);

private:
    struct StoragePhase;
    struct ProgramPhase;

    void readStorage();
    void applyLaunchAtStartup();
    void loadProgram();
    void applyProgram(const ProgramPhase &loaded);
    void finish(bool succeeded, const QString &error = {});

    AppInitializationOptions m_options;
    ServiceRegistry *m_registry = nullptr;
    bool m_finished = false;
};

} // namespace orv
