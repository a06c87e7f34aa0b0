#include "engine_project.h"
#include "host_window.h"
#include "single_instance_guard.h"

#include <QApplication>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

const QString kWindowTitle = QStringLiteral("orvanta");
constexpr QPoint kWindowOrigin(10, 10);
constexpr QSize kWindowSize(1280, 720);

// What the browser engine of the web pages needs before the application object exists: it
// shares OpenGL contexts with the widgets, and run by root (as in containers) its sandbox
// refuses to start, so there it is switched off unless the environment already decides.
void prepareBrowserEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#ifdef Q_OS_UNIX
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
}

} // namespace

int main(int argc, char **argv)
{
    prepareBrowserEngine();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvanta"));
    QApplication::setApplicationDisplayName(QStringLiteral("orvanta"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANTA_VERSION));
    // Only the host window's closing ends the run; a closed dialog over a hidden window must not.
    QApplication::setQuitOnLastWindowClosed(false);

    orv::SingleInstanceGuard guard;
    switch (guard.acquire()) {
    case orv::SingleInstanceGuard::Role::secondary:
        // Nothing of this start's command line is passed on.
        guard.requestActivation();
        return 0;
    case orv::SingleInstanceGuard::Role::primary:
    case orv::SingleInstanceGuard::Role::unguarded:
        break;
    }

    const orv::EngineProject project = orv::EngineProject::forExecutable(
        QApplication::applicationDirPath(), orv::commandLineArguments(QApplication::arguments()));
    auto window = std::make_unique<orv::HostWindow>(project);
    if (!window->create(kWindowTitle, kWindowOrigin, kWindowSize))
        return 1;
    window->setExitOnClose(true);
    QObject::connect(&guard, &orv::SingleInstanceGuard::activationRequested, window.get(),
                     &orv::HostWindow::bringToFront);

    QApplication::exec();

    guard.release();
    window.reset();
    return 0;
}
