#include "app_entry.h"

#include "app/app_startup.h"

namespace orv {

bool appMain(const AppLaunchContext &context)
{
    if (!context.host)
        return false;
    // Lives with the host; the first screen follows once the start-up initialisation ends
    // or its 5-second limit passes.
    auto *startup = new AppStartup(context);
    if (startup->start())
        return true;
    delete startup;
    return false;
}

} // namespace orv
