#include "app/app_initialization.h"

#include "app/app_binding.h"
#include "controllers/project_controller.h"
#include "controllers/settings_controller.h"
#include "core/debug_print.h"
#include "core/errors/app_exceptions.h"
#include "core/material_library/material_library_service.h"
#include "core/repositories/project_repository.h"
#include "app/launch_at_startup_registration.h"
#include "core/services/program_library_service.h"
#include "core/services/settings_service.h"
#include "core/services/storage_service.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

namespace orv {

// What a worker phase hands back: its failure's printed form, if any.
struct AppInitialization::StoragePhase
{
    std::optional<QString> error;
};

struct AppInitialization::ProgramPhase
{
    std::optional<QString> error;
    ProjectPtr program;
    QString file;
};

namespace {

// Runs the work and turns whatever it throws into the printed form.
template <class Work>
std::optional<QString> failureOf(Work &&work)
{
    try {
        work();
        return std::nullopt;
    } catch (const std::exception &e) {
        return describeException(e);
    } catch (...) {
        return describeCurrentException();
    }
}

} // namespace

AppInitialization::AppInitialization(AppInitializationOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options))
{
    m_registry = m_options.registry ? m_options.registry : &AppBinding::registry();
}

AppInitialization::~AppInitialization() = default;

QString AppInitialization::resolvedExecutablePath()
{
    const QFileInfo file(QCoreApplication::applicationFilePath());
    const QString resolved = file.canonicalFilePath();
    return resolved.isEmpty() ? file.absoluteFilePath() : resolved;
}

void AppInitialization::start()
{
    if (const std::optional<QString> error = failureOf([&] { AppBinding::dependencies(*m_registry); })) {
        finish(false, *error);
        return;
    }
    if (m_options.messenger) {
        const QString path = m_options.executablePath.isEmpty() ? resolvedExecutablePath() : m_options.executablePath;
        m_registry->put(std::make_shared<LaunchAtStartupRegistration>(*m_options.messenger, path));
    }
    readStorage();
}

void AppInitialization::readStorage()
{
    auto *storage = m_registry->find<StorageService>();
    auto *materials = m_registry->find<MaterialLibraryService>();
    auto *settings = m_registry->find<SettingsService>();
    std::function<void()> before = m_options.beforeFileWork;
    // The services live in the registry until the process ends (its teardown waits for
    // the thread pool), so the worker may use them.
    QtConcurrent::run([storage, materials, settings, before] {
        return StoragePhase{failureOf([&] {
            if (before)
                before();
            if (!storage->root())
                storage->initialize();
            // A library that cannot be prepared does not stop the start: it is printed, and
            // its listings load the defaults and the metadata when first asked.
            try {
                materials->initialize();
            } catch (...) {
                printCurrentException(QStringLiteral("素材库初始化失败: "));
            }
            settings->initialize();
        })};
    }).then(this, [this](const StoragePhase &phase) {
        if (phase.error)
            finish(false, *phase.error);
        else
            applyLaunchAtStartup();
    });
}

void AppInitialization::applyLaunchAtStartup()
{
    // Follows the global setting both ways, so that switching it off removes the
    // registration. Any failure here is passed over; PlatformActions prints its own.
    QPointer<AppInitialization> self(this);
    const auto next = [self] {
        if (self)
            self->loadProgram();
    };
    auto *settings = m_registry->find<SettingsController>();
    auto *registration = m_registry->find<LaunchAtStartupRegistration>();
    if (!registration || !settings) {
        next();
        return;
    }
    bool sent = false;
    failureOf([&] {
        const bool enabled = settings->settings()->launchAtStartup;
        sent = true;
        registration->apply(enabled, next);
    });
    if (!sent)
        next();
}

void AppInitialization::loadProgram()
{
    auto *storage = m_registry->find<StorageService>();
    auto *library = m_registry->find<ProgramLibraryService>();
    QtConcurrent::run([storage, library] {
        ProgramPhase phase;
        phase.error = failureOf([&] {
            const ProgramEntry entry = library->ensureActiveEntry();
            phase.program = library->loadFile(entry.id);
            phase.file = storage->programFile(entry.id);
        });
        return phase;
    }).then(this, [this](const ProgramPhase &phase) {
        if (phase.error)
            finish(false, *phase.error);
        else
            applyProgram(phase);
    });
}

void AppInitialization::applyProgram(const ProgramPhase &loaded)
{
    const std::optional<QString> error = failureOf([&] {
        // Checked before anything changes, so that a refused program leaves the active
        // file as it was.
        ProjectController::validateProject(*loaded.program);
        m_registry->find<ProjectRepository>()->setActiveFile(loaded.file);
        m_registry->find<ProjectController>()->setProject(loaded.program);
    });
    finish(!error, error.value_or(QString()));
}

void AppInitialization::finish(bool succeeded, const QString &error)
{
    if (m_finished)
        return;
    m_finished = true;
    // Always on a later turn of the event loop, so that whoever started it can connect first.
    QMetaObject::invokeMethod(
        this,
        [this, succeeded, error] {
            emit finished(succeeded, error);
            deleteLater();
        },
        Qt::QueuedConnection);
}

} // namespace orv
