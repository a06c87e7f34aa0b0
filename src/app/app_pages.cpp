#include "app/app_pages.h"

#include "app/placeholder_page.h"
#include "app/presentation_binding.h"

namespace orv {

QList<AppRoute> AppPages::pages()
{
    QList<AppRoute> routes;
    routes.append({QString::fromLatin1(presentation),
                   [](RouteBinding *binding) -> QWidget * {
                       if (auto *found = dynamic_cast<PresentationBinding *>(binding))
                           return found->createPage();
                       return PresentationBinding().createPage();
                   },
                   [] { return std::make_unique<PresentationBinding>(); }});
    for (const char *name : {editor, settings}) {
        const QString route = QString::fromLatin1(name);
        routes.append({route, [route](RouteBinding *) { return new PlaceholderPage(route); }, {}});
    }
    return routes;
}

} // namespace orv
