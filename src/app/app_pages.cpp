#include "app/app_pages.h"

#include "app/placeholder_page.h"

namespace orv {

QList<AppRoute> AppPages::pages()
{
    QList<AppRoute> routes;
    for (const char *name : {presentation, editor, settings}) {
        const QString route = QString::fromLatin1(name);
        routes.append({route, [route](RouteBinding *) { return new PlaceholderPage(route); }, {}});
    }
    return routes;
}

} // namespace orv
