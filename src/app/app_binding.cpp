#include "app/app_binding.h"

#include <QCoreApplication>

namespace orv {

ServiceRegistry &AppBinding::registry()
{
    // Created on first use; destroyed with the application object, before Qt's own
    // teardown, so no QObject service outlives the event loop's objects.
    static ServiceRegistry *instance = nullptr;
    if (!instance) {
        instance = new ServiceRegistry;
        if (auto *app = QCoreApplication::instance()) {
            QObject::connect(app, &QObject::destroyed, [] {
                delete instance;
                instance = nullptr;
            });
        }
    }
    return *instance;
}

} // namespace orv
