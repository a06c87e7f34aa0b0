#include "app/app_pages.h"

#include "app/editor_binding.h"
#include "app/placeholder_page.h"
#include "app/presentation_binding.h"
#include "app/presentation_services.h"
#include "app/web_engine_module.h"
#include "controllers/project_controller.h"
#include "core/repositories/asset_repository.h"
#include "core/service_registry.h"
#include "presentation/editor_preview_page.h"
#include "widgets/component_system/component_registry.h"
#include "settings/settings_page.h"

namespace orv {

QList<AppRoute> AppPages::pages(const ServiceRegistry &registry, RouteNavigator &navigator,
                                ClockSource *clock)
{
    QList<AppRoute> routes;
    const auto presentationBinding = [services = &registry, router = &navigator, clock] {
        return std::make_unique<PresentationBinding>(*services, router, clock);
    };
    routes.append({QString::fromLatin1(presentation),
                   [presentationBinding](RouteBinding *binding) -> QWidget * {
                       if (auto *found = dynamic_cast<PresentationBinding *>(binding))
                           return found->createPage();
                       return presentationBinding()->createPage();
                   },
                   presentationBinding});
    // The page the editor's preview opens on, handed from the editor's route to the preview's.
    auto previewStart = std::make_shared<QString>();
    const auto editorBinding = [services = &registry, router = &navigator, clock, previewStart] {
        return std::make_unique<EditorBinding>(*services, router, clock, previewStart);
    };
    routes.append({QString::fromLatin1(editor),
                   [](RouteBinding *binding) -> QWidget * {
                       if (auto *found = dynamic_cast<EditorBinding *>(binding))
                           return found->createPage();
                       return new PlaceholderPage(QString::fromLatin1(AppPages::editor));
                   },
                   editorBinding});
    const QString previewRoute = QString::fromLatin1(editorPreview);
    routes.append({previewRoute,
                   [services = &registry, router = &navigator, clock, previewStart, previewRoute](RouteBinding *) -> QWidget * {
                       auto *projects = services->find<ProjectController>();
                       auto *components = services->find<ComponentRegistry>();
                       if (!projects || !components)
                           return new PlaceholderPage(previewRoute);
                       EditorPreviewServices preview{
                           .projects = *projects,
                           .registry = *components,
                           .buildContext = assetBuildContext(services->find<AssetRepository>()),
                           .startPageId = *previewStart,
                           .close = [router] { router->pop(); },
                           .clock = clock,
                       };
                       preview.buildContext.clock = clock;
                       preview.buildContext.services = services;
                       preview.buildContext.createBrowser = [](const EmbeddedBrowserOptions &options) {
                           return WebEngineModule::instance().createBrowser(options);
                       };
                       return new EditorPreviewPage(std::move(preview));
                   },
                   {}});
    const QString settingsRoute = QString::fromLatin1(settings);
    // The settings page fills the window; its close button pops the route.
    routes.append({settingsRoute,
                   [services = &registry, router = &navigator, clock](RouteBinding *) -> QWidget * {
                       return new SettingsPage(*services, clock, [router] { router->pop(); });
                   },
                   {}});
    return routes;
}

} // namespace orv
