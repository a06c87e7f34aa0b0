#include "engine_project.h"
#include "host_window.h"
#include "single_instance_guard.h"

#include <QApplication>

namespace {

const QString kWindowTitle = QStringLiteral("orvanta");
constexpr QPoint kWindowOrigin(10, 10);
constexpr QSize kWindowSize(1280, 720);

} // namespace

int main(int argc, char **argv)
{
    // No shared OpenGL context is asked for: it would bring up OpenGL (on a machine without
    // a GPU, a software renderer of some hundred milliseconds and 30 MB) before the first
    // frame. The browser engine of web pages, opened with the first of them, composes its
    // pages in software then. Its sandbox is never switched off here; whoever starts the
    // program as root decides that in the environment.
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
