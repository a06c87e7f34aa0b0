#include "app/app_binding.h"

#include "app/app_initialization.h"
#include "app/presentation_services.h"
#include "controllers/idle_controller.h"
#include "controllers/material_reference_updater.h"
#include "controllers/presentation_controller.h"
#include "controllers/program_library_controller.h"
#include "controllers/project_controller.h"
#include "controllers/settings_controller.h"
#include "core/debug_print.h"
#include "core/media/media_player.h"
#include "core/material_library/material_library_service.h"
#include "core/material_library/material_references.h"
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
#include "core/signature/signature_share_service.h"
#include "widgets/component_system/component_registry.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <utility>

namespace orv {

namespace {

ServiceRegistry *s_registry = nullptr;

} // namespace

ServiceRegistry &AppBinding::registry()
{
    // Created on first use; destroyed at the start of the application object's teardown,
    // so no QObject service outlives the event loop's objects.
    if (!s_registry) {
        s_registry = new ServiceRegistry;
        qAddPostRoutine([] { tearDownRegistry(kTeardownLimitMs); });
    }
    return *s_registry;
}

bool AppBinding::tearDownRegistry(int limitMs)
{
    if (!s_registry)
        return true;
    // Work still running on the thread pool (a slow start-up read, say) uses these
    // services, so it ends first. Work that overruns the limit keeps them: the registry is
    // left to the process's end rather than freed under it, and the exit goes on.
    if (!QThreadPool::globalInstance()->waitForDone(limitMs)) {
        debugPrint(QStringLiteral("退出时后台任务未在时限内结束，服务保留到进程结束"));
        s_registry = nullptr;
        return false;
    }
    delete std::exchange(s_registry, nullptr);
    // Media players hand their cores to threads of their own when destroyed above.
    return waitForMediaCoresToEnd(limitMs);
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

    // The library points the settings at the program it starts with, so the settings service
    // is made before it; that service still takes its own place in the order below. The
    // library keeps it alive, so it also goes after the library when the registry ends.
    std::shared_ptr<SettingsService> pendingSettings;
    if (!registry.isRegistered<SettingsService>())
        pendingSettings = std::make_shared<SettingsService>(storage);
    SettingsService &settingsService =
        pendingSettings ? *pendingSettings : *registry.find<SettingsService>();
    auto &library = putIfAbsent<ProgramLibraryService>(registry, [&] {
        return std::shared_ptr<ProgramLibraryService>(
            new ProgramLibraryService(storage, repository, settingsService),
            [keepAlive = pendingSettings](ProgramLibraryService *done) { delete done; });
    });
    putIfAbsent<AssetRepository>(registry, [&] { return std::make_unique<AssetRepository>(storage); });
    putIfAbsent<ShowPackageService>(registry, [&] { return std::make_unique<ShowPackageService>(storage); });
    putIfAbsent<MaterialLibraryService>(
        registry, [&] { return std::make_unique<MaterialLibraryService>(storage); });
    putIfAbsent<SettingsService>(registry, [&] { return pendingSettings; });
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
    auto &libraryController = putIfAbsent<ProgramLibraryController>(registry, [&] {
        return std::make_unique<ProgramLibraryController>(library, repository, storage, projects,
                                                          settings);
    });
    // Renamed and moved materials: stored programs, the current one and the editor follow.
    auto *references = projects.findChild<MaterialReferenceUpdater *>();
    if (!references)
        references = new MaterialReferenceUpdater(
            storage, repository, projects,
            [library = QPointer<ProgramLibraryController>(&libraryController)]() -> EditorSessionHook * {
                return library ? library->editorSessionHook() : nullptr;
            },
            &projects);
    registry.find<MaterialLibraryService>()->setReferenceRewriter(
        [references = QPointer<MaterialReferenceUpdater>(references), &storage](const QList<MaterialPathChange> &changes) {
            if (references)
                references->rewrite(changes);
            else
                MaterialReferences::rewriteProgramFiles(storage, MaterialReferences::replacementsFor(changes));
        });
    auto &presentation = putIfAbsent<PresentationController>(
        registry, [&] { return std::make_unique<PresentationController>(projects); });
    // Presentation lives for the whole run, so it follows every switch of the library.
    libraryController.setPresentationSyncHook(&presentation);
    followProgramInFeedbackSound(&projects, &settings);
    // Listens only while a confirmed signature's result is shown.
    putIfAbsent<SignatureShareService>(registry, [] { return std::make_unique<SignatureShareService>(); });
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
