#include "app/app_binding.h"

#include "app/app_initialization.h"
#include "app/presentation_services.h"
#include "controllers/idle_controller.h"
#include "controllers/presentation_controller.h"
#include "controllers/program_library_controller.h"
#include "controllers/project_controller.h"
#include "controllers/settings_controller.h"
#include "core/material_library/material_library_service.h"
#include "core/repositories/asset_repository.h"
#include "core/repositories/project_repository.h"
#include "core/services/background_music_service.h"
#include "core/services/file_service.h"
#include "core/services/json_service.h"
#include "core/services/log_service.h"
#include "core/services/media_service.h"
#include "core/services/program_library_service.h"
#include "core/services/settings_service.h"
#include "core/services/show_package_service.h"
#include "core/services/storage_service.h"
#include "widgets/component_system/component_registry.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <utility>

namespace orv {

namespace {

ServiceRegistry *s_registry = nullptr;

} // namespace

ServiceRegistry &AppBinding::registry()
{
    // Created on first use; destroyed at the start of the application object's teardown,
    // so no QObject service outlives the event loop's objects. Work still running on the
    // thread pool (a slow start-up read, say) uses these services, so it ends first.
    if (!s_registry) {
        s_registry = new ServiceRegistry;
        qAddPostRoutine([] {
            QThreadPool::globalInstance()->waitForDone();
            delete std::exchange(s_registry, nullptr);
        });
    }
    return *s_registry;
}

ServiceRegistry *AppBinding::existingRegistry()
{
    return s_registry;
}

void AppBinding::dependencies()
{
    dependencies(registry());
}

void AppBinding::dependencies(ServiceRegistry &registry)
{
    auto &storage = putIfAbsent<StorageService>(registry, [] { return std::make_unique<StorageService>(); });
    putIfAbsent<FileService>(registry, [] { return std::make_unique<FileService>(); });
    putIfAbsent<JsonService>(registry, [] { return std::make_unique<JsonService>(); });
    putIfAbsent<MediaService>(registry, [] { return std::make_unique<MediaService>(); });
    // Found or new, the registry gets the built-in types (a filled one is left alone).
    putIfAbsent<ComponentRegistry>(registry, [] { return std::make_unique<ComponentRegistry>(); })
        .registerBuiltInComponents();
    auto &repository = putIfAbsent<ProjectRepository>(
        registry, [&] { return std::make_unique<ProjectRepository>(storage); });

    // The library points the settings at the program it starts with, so it is made with the
    // settings service; that service still takes its own place in the order below.
    std::shared_ptr<SettingsService> pendingSettings;
    auto settingsService = [&]() -> SettingsService & {
        if (SettingsService *found = registry.find<SettingsService>())
            return *found;
        if (!pendingSettings)
            pendingSettings = std::make_shared<SettingsService>(storage);
        return *pendingSettings;
    };
    auto &library = putIfAbsent<ProgramLibraryService>(registry, [&] {
        return std::make_unique<ProgramLibraryService>(storage, repository, settingsService());
    });
    putIfAbsent<AssetRepository>(registry, [&] { return std::make_unique<AssetRepository>(storage); });
    putIfAbsent<ShowPackageService>(registry, [&] { return std::make_unique<ShowPackageService>(storage); });
    putIfAbsent<MaterialLibraryService>(
        registry, [&] { return std::make_unique<MaterialLibraryService>(storage); });
    putIfAbsent<SettingsService>(registry, [&] {
        settingsService();
        return pendingSettings;
    });
    auto &settings = putIfAbsent<SettingsController>(
        registry, [&] { return std::make_unique<SettingsController>(*registry.find<SettingsService>()); });
    auto &projects = putIfAbsent<ProjectController>(
        registry, [&] { return std::make_unique<ProjectController>(&settings); });
    if (!projects.hasProject())
        projects.initializeEmptyProject();
    // Their start hooks subscribe to the program ProjectController now holds.
    putIfAbsent<IdleController>(registry, [&] { return createIdleController(registry); });
    putIfAbsent<BackgroundMusicService>(registry, [&] { return createBackgroundMusicService(registry); });
    putIfAbsent<LogService>(registry, [] { return std::make_unique<LogService>(); });
    putIfAbsent<ProgramLibraryController>(registry, [&] {
        return std::make_unique<ProgramLibraryController>(library, repository, storage, projects,
                                                          settings);
    });
    putIfAbsent<PresentationController>(
        registry, [&] { return std::make_unique<PresentationController>(projects); });
}

AppInitialization *AppBinding::initialize(AppInitializationOptions options)
{
    auto *initialization = new AppInitialization(std::move(options));
    initialization->start();
    return initialization;
}

void AppBinding::notifyActivity()
{
    notifyActivity(registry());
}

void AppBinding::notifyActivity(ServiceRegistry &registry)
{
    if (auto *idle = registry.find<IdleController>())
        idle->notifyActivity();
}

} // namespace orv
