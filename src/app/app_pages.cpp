#include "app/app_pages.h"

#include "app/placeholder_page.h"
#include "app/presentation_binding.h"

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
    for (const char *name : {editor, settings}) {
        const QString route = QString::fromLatin1(name);
        routes.append({route, [route](RouteBinding *) { return new PlaceholderPage(route); }, {}});
    }
    return routes;
}

} // namespace orv
