/*
 * Looks up the presentation services once in the constructor and builds PresentationShellServices
 * from them each time a page is requested. Only the presentation, project, settings and component
 * services are required. The asset repository and the signature share service may be null and are
 * passed on as they are. Navigation callbacks are set only when a navigator was given.
 */
#include "app/presentation_binding.h"

#include "app/app_pages.h"
#include "app/placeholder_page.h"
#include "app/presentation_services.h"
#include "controllers/presentation_controller.h"
#include "controllers/project_controller.h"
#include "controllers/settings_controller.h"
#include "core/debug_print.h"
#include "core/repositories/asset_repository.h"
#include "core/service_registry.h"
#include "core/signature/signature_share_service.h"
#include "app/web_engine_module.h"
#include "presentation/presentation_shell_page.h"
#include "widgets/component_system/component_registry.h"


namespace orv {

PresentationBinding::PresentationBinding(const ServiceRegistry &services, RouteNavigator *navigator,
                                         ClockSource *clock)
    : m_navigator(navigator), m_clock(clock)
{
    m_presentation = services.find<PresentationController>();
    m_projects = services.find<ProjectController>();
    m_settings = services.find<SettingsController>();
    m_components = services.find<ComponentRegistry>();
    m_assets = services.find<AssetRepository>();
    m_signatureShare = services.find<SignatureShareService>();
}

bool PresentationBinding::isComplete() const
{
    // The asset repository and the signature share service are not required. A null asset
    // repository gives a build context with no asset path resolver.
    return m_presentation && m_projects && m_settings && m_components;
}

QWidget *PresentationBinding::createPage() const
{
    const QString route = QString::fromLatin1(AppPages::presentation);
    if (!isComplete()) {
        debugPrint(QStringLiteral("展示页缺少已注册的服务，显示占位页"));
        return new PlaceholderPage(route);
    }
    PresentationShellServices services{
        .presentation = *m_presentation,
        .projects = *m_projects,
        .settings = *m_settings,
        .registry = *m_components,
        .buildContext = assetBuildContext(m_assets),
        .clock = m_clock,
    };
    // The browser engine, its shared profile and its processes come up with the first
    // web page, not at start-up.
    services.buildContext.createBrowser = [](const EmbeddedBrowserOptions &options) {
        // The singleton is touched only when a component asks for a browser, not when the page is
        // built.
        return WebEngineModule::instance().createBrowser(options);
    };
    // The views' timers (countdowns, clocks) run on the route's clock too.
    services.buildContext.clock = m_clock;
    // This may be null when no signature share service is registered.
    services.buildContext.signatureShare = m_signatureShare;
    // Without a navigator, currentRoute, pushRoute and editorRoute stay empty, so the shell has no
    // route to move to.
    if (RouteNavigator *navigator = m_navigator) {
        services.currentRoute = [navigator] { return navigator->currentRoute(); };
        services.pushRoute = [navigator](const QString &name) { return navigator->push(name); };
        services.editorRoute = QString::fromLatin1(AppPages::editor);
    }
    return new PresentationShellPage(std::move(services));
}

} // namespace orv
