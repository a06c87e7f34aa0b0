/*
 * Builds the route table from three entries, each with a name, a screen factory and, for two of
 * them, a binding factory. The presentation and editor routes share one pattern: a binding factory
 * captures the registry, navigator and clock by pointer, and the screen factory uses the binding
 * handed to it when it has the expected type. The settings route has no binding and builds its
 * page from the captured pointers alone.
 */
#include "app/app_pages.h"

#include "app/editor_binding.h"
#include "app/placeholder_page.h"
#include "app/presentation_binding.h"
#include "settings/settings_page.h"

namespace orv {

QList<AppRoute> AppPages::pages(const ServiceRegistry &registry, RouteNavigator &navigator,
                                ClockSource *clock)
{
    QList<AppRoute> routes;
    // The route uses this as its binding factory, and the screen factory below also calls it when
    // the binding it is handed is not a PresentationBinding.
    const auto presentationBinding = [services = &registry, router = &navigator, clock] {
        return std::make_unique<PresentationBinding>(*services, router, clock);
    };
    routes.append({QString::fromLatin1(presentation),
                   [presentationBinding](RouteBinding *binding) -> QWidget * {
                       if (auto *found = dynamic_cast<PresentationBinding *>(binding))
                           return found->createPage();
                       // The fallback binding is a temporary: it lives only until this return
                       // statement ends, after createPage has returned.
                       return presentationBinding()->createPage();
                   },
                   presentationBinding});
    const auto editorBinding = [services = &registry, router = &navigator, clock] {
        return std::make_unique<EditorBinding>(*services, router, clock);
    };
    routes.append({QString::fromLatin1(editor),
                   [](RouteBinding *binding) -> QWidget * {
                       if (auto *found = dynamic_cast<EditorBinding *>(binding))
                           return found->createPage();
                       // Without an EditorBinding the editor route shows a placeholder titled with
                       // its own route name.
                       return new PlaceholderPage(QString::fromLatin1(AppPages::editor));
                   },
                   editorBinding});
    const QString settingsRoute = QString::fromLatin1(settings);
    // The settings page fills the window; its close button pops the route.
    routes.append({settingsRoute,
                   [services = &registry, router = &navigator, clock](RouteBinding *) -> QWidget * {
                       // Each entry to the route creates a new settings page; the binding factory
                       // is empty, so the router hands this factory null.
                       return new SettingsPage(*services, clock, [router] { router->pop(); });
                   },
                   {}});
    return routes;
}

} // namespace orv
