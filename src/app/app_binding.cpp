#include "app/app_binding.h"

#include <QCoreApplication>

namespace orv {

ServiceRegistry &AppBinding::registry()
{
    // Created on first use; destroyed at the start of the application object's teardown,
    // so no QObject service outlives the event loop's objects.
    static ServiceRegistry *instance = nullptr;
    if (!instance) {
        instance = new ServiceRegistry;
        qAddPostRoutine([] {
            delete instance;
            instance = nullptr;
        });
    }
    return *instance;
}

} // namespace orv
