#pragma once

#include "core/media/abstract_media_player.h"
#include "widgets/component_system/component_build_context.h"

#include <memory>

namespace orv {

class AssetRepository;
class BackgroundMusicService;
class ClockSource;
class IdleController;
class OrvantaApplication;
class ProjectController;
class ServiceRegistry;
class SettingsController;

// How start-up builds the long-lived services of presentation mode and joins them to the
// root view. Each service gets its collaborators here; the registry forms look them up.

// The idle controller over the registered ProjectController; the PresentationController,
// registered after it, is looked up at each use.
std::unique_ptr<IdleController> createIdleController(ServiceRegistry &registry, ClockSource &clock);
std::unique_ptr<IdleController> createIdleController(ServiceRegistry &registry);

// The music service reading the program settings of `projects` (null: the built-in
// defaults), applying them after every change of the current program, and opening stored
// sources inside the storage root of `assets` (null: as stored).
std::unique_ptr<BackgroundMusicService> createBackgroundMusicService(
    ProjectController *projects, const AssetRepository *assets, MediaPlayerFactory createPlayer = {});
std::unique_ptr<BackgroundMusicService> createBackgroundMusicService(ServiceRegistry &registry);

// A build context whose stored sources resolve inside the storage root of `assets` (null:
// as stored).
ComponentBuildContext assetBuildContext(const AssetRepository *assets);

// Gives the touch-feedback sound the settings in force at each tap: the current program's
// of `projects` (which falls back to the global ones), else the global ones of `settings`,
// else the built-in defaults, also once these controllers are gone.
void followProgramInFeedbackSound(ProjectController *projects, SettingsController *settings);

// Lays the screensaver overlay over every route of the root view and gives the idle
// controller the root view's current route; nothing without a registered IdleController.
void installScreensaver(OrvantaApplication &app, ServiceRegistry &registry);

// Gives the presentation controller the root view's current route for its schedule log
// lines; nothing without a registered PresentationController.
void followRouteInPresentation(OrvantaApplication &app, ServiceRegistry &registry);

// Marks every presentation shell of the root view shown only while its route is on top of
// the router and the screensaver (the registered IdleController's flag) is down, so that a
// page nobody sees runs none of its live items.
void followShownInPresentation(OrvantaApplication &app, ServiceRegistry &registry);

} // namespace orv
