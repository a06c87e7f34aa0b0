/*
 * Free functions that start-up uses to build and wire services for the whole application. They
 * cover the idle controller, background music, the component build context, the feedback sound's
 * settings source, and the screensaver and route-following hooks on the root window. Each takes
 * its services from the ServiceRegistry and tolerates missing ones, either by returning early or
 * by leaving a callback empty. Route names reach controllers through a callback that holds a
 * QPointer to the root window, so it answers an empty string once the window is gone.
 */
#include "app/presentation_services.h"

#include "app/app_router.h"
#include "app/orvanta_application.h"
#include "app/screensaver_overlay.h"
#include "controllers/idle_controller.h"
#include "controllers/presentation_controller.h"
#include "controllers/project_controller.h"
#include "controllers/settings_controller.h"
#include "core/media/feedback_sound.h"
#include "core/media/media_source_policy.h"
#include "core/repositories/asset_repository.h"
#include "core/service_registry.h"
#include "core/services/background_music_service.h"
#include "core/time/clock_source.h"
#include "presentation/presentation_shell_page.h"

#include <QPointer>

namespace orv {

std::unique_ptr<IdleController> createIdleController(ServiceRegistry &registry, ClockSource &clock)
{
    // The presentation controller is looked up on every call, so one registered later is still
    // found. The registry is captured by reference and must outlive the controller.
    return std::make_unique<IdleController>(
        registry.find<ProjectController>(),
        [&registry] { return registry.find<PresentationController>(); }, clock);
}

// Same as the overload above, on the system clock.
std::unique_ptr<IdleController> createIdleController(ServiceRegistry &registry)
{
    return createIdleController(registry, ClockSource::system());
}

std::unique_ptr<BackgroundMusicService> createBackgroundMusicService(
    ProjectController *projects, const AssetRepository *assets, MediaPlayerFactory createPlayer)
{
    BackgroundMusicService::Environment environment;
    // Without a project controller the settings source stays empty.
    if (projects)
        environment.settings = [projects] { return projects->programSettings(); };
    // Music goes through the same rule as the views: capture devices and streams as
    // written, no filter graphs, stored files only inside the storage root.
    MediaSourcePolicy::Resolver stored;
    // Without an asset repository the policy gets an empty resolver for stored files.
    if (assets)
        stored = [assets](const QString &source) { return assets->resolveAssetPath(source); };
    environment.resolvePath = [policy = MediaSourcePolicy(stored)](const QString &source) {
        return policy.playable(source);
    };
    environment.createPlayer = std::move(createPlayer);
    auto service = std::make_unique<BackgroundMusicService>(std::move(environment));
    // Settings are applied again both when another project is loaded and when its effective
    // settings change.
    if (projects) {
        QObject::connect(projects, &ProjectController::projectChanged, service.get(),
                         &BackgroundMusicService::applySettings);
        QObject::connect(projects, &ProjectController::effectiveSettingsChanged, service.get(),
                         &BackgroundMusicService::applySettings);
    }
    return service;
}

std::unique_ptr<BackgroundMusicService> createBackgroundMusicService(ServiceRegistry &registry)
{
    return createBackgroundMusicService(registry.find<ProjectController>(),
                                        registry.find<AssetRepository>());
}

ComponentBuildContext assetBuildContext(const AssetRepository *assets)
{
    ComponentBuildContext context;
    // The network test is always set. The path resolver is set only when an asset repository
    // exists.
    context.isNetworkSource = &AssetRepository::isNetworkSource;
    if (assets)
        context.resolveAssetPath = [assets](const QString &source) { return assets->resolveAssetPath(source); };
    return context;
}

void followProgramInFeedbackSound(ProjectController *projects, SettingsController *settings)
{
    FeedbackSound::setSettingsSource(
        [projects = QPointer<ProjectController>(projects),
         settings = QPointer<SettingsController>(settings)]() -> SettingsPtr {
            // The program's settings win while the project controller lives. After that the global
            // settings are used, and null is returned once both controllers are gone.
            if (projects)
                return projects->programSettings();
            return settings ? settings->settings() : nullptr;
        });
}

namespace {

std::function<QString()> currentRouteOf(OrvantaApplication &app)
{
    QPointer<OrvantaApplication> root(&app);
    // After the root window is destroyed this returns an empty string.
    return [root] { return root ? root->router().currentRoute() : QString(); };
}

} // namespace

void installScreensaver(OrvantaApplication &app, ServiceRegistry &registry)
{
    IdleController *idle = registry.find<IdleController>();
    // With no idle controller, the default pass-through layer stays in place.
    if (!idle)
        return;
    idle->setRouteNameSource(currentRouteOf(app));
    // setScreensaverOverlay reparents the new overlay to the root window, which then owns it.
    app.setScreensaverOverlay(new ScreensaverOverlay(*idle, registry.find<ProjectController>(),
                                                     assetBuildContext(registry.find<AssetRepository>()),
                                                     ClockSource::system()));
}

void followRouteInPresentation(OrvantaApplication &app, ServiceRegistry &registry)
{
    if (auto *presentation = registry.find<PresentationController>())
        presentation->setRouteNameSource(currentRouteOf(app));
}

void followShownInPresentation(OrvantaApplication &app, ServiceRegistry &registry)
{
    AppRouter *router = &app.router();
    QPointer<IdleController> idle = registry.find<IdleController>();
    const auto follow = [router, idle] {
        // A shell counts as shown only if it is the router's current page and the screensaver is
        // not covering it. Example: with two shells, the second on top and the screensaver hidden,
        // the first gets false and the second true. With the screensaver visible, both get false.
        const bool covered = idle && idle->screensaverVisible();
        QWidget *top = router->currentPage();
        for (PresentationShellPage *shell : router->findChildren<PresentationShellPage *>())
            shell->setShown(!covered && shell == top);
    };
    // The router is the context object, so both connections end when the router is destroyed.
    QObject::connect(router, &AppRouter::currentRouteChanged, router, follow);
    if (idle)
        QObject::connect(idle, &IdleController::screensaverVisibleChanged, router, follow);
    // Runs once now so that shells already created start in the right state.
    follow();
}

} // namespace orv
