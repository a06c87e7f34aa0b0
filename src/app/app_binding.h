#pragma once

#include "core/service_registry.h"

#include <memory>
#include <utility>

namespace orv {

class AppInitialization;
struct AppInitializationOptions;

// The application's wiring of long-lived services: the one process-wide service registry
// that every screen looks its services up in, the table of services registered at start-up
// and the start-up initialisation.
class AppBinding
{
public:
    // The registry of the running application. It lives until the process's application
    // object goes (see the .cpp), so services may be QObjects of the UI thread.
    static ServiceRegistry &registry();
    // The registry when it exists: null before its first use and after its teardown.
    static ServiceRegistry *existingRegistry();
    // The registry's teardown at exit: waits up to `limitMs` for the thread pool's work,
    // destroys the services, then waits up to `limitMs` for media cores to end. When the
    // pool's work overruns, the services are left in place (not freed under that work).
    // True when everything ended in time. The application object's teardown runs it.
    static bool tearDownRegistry(int limitMs);
    static constexpr int kTeardownLimitMs = 1000;

    // Registers every long-lived service and controller in their fixed order, each found
    // when registered already or created and put. Running it again creates nothing and
    // publishes nothing. Afterwards ProjectController holds a program (at least the unsaved
    // empty one). Runs on the UI thread.
    static void dependencies();
    static void dependencies(ServiceRegistry &registry);

    // The registered instance of T; otherwise the factory's result (a unique_ptr or
    // shared_ptr to T), put permanently under T. The factory is not called when T is
    // registered.
    template <class T, class Factory>
    static T &putIfAbsent(ServiceRegistry &registry, Factory &&factory)
    {
        if (T *existing = registry.find<T>())
            return *existing;
        return *registry.put(std::shared_ptr<T>(std::forward<Factory>(factory)()));
    }

    // Starts the start-up initialisation (see AppInitialization) and returns it: connect to
    // its finished signal, which comes on a later turn of the event loop; it deletes itself
    // after that.
    static AppInitialization *initialize(AppInitializationOptions options);

    // A press or a pressed move anywhere in the application. Hands the activity to the
    // idle controller once one is registered; until then nothing happens.
    static void notifyActivity();
    static void notifyActivity(ServiceRegistry &registry);
};

} // namespace orv
