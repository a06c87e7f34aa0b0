#pragma once

#include "core/service_registry.h"

namespace orv {

// The application's wiring of long-lived services: the one process-wide service registry
// that every screen looks its services up in.
class AppBinding
{
public:
    // The registry of the running application. It lives until the process's application
    // object goes (see the .cpp), so services may be QObjects of the UI thread.
    static ServiceRegistry &registry();
};

} // namespace orv
