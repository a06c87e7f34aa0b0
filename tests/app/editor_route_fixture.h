#pragma once

#include "app/app_binding.h"
#include "app/app_initialization.h"
#include "app/app_router.h"
#include "app/orvanta_application.h"
#include "editor/editor_shell_page.h"
#include "startup_fixture.h"
#include "support/fake_clock.h"
#include "widgets/material_library/material_dialog_environment.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <memory>

namespace orv::test {

// The running application as start-up makes it, on a fake clock, with the editor route one
// call away.
class EditorRouteFixture : public StartupFixture
{
protected:
    EditorRouteFixture()
    {
        AppBinding::dependencies(registry);
        AppInitialization *run = AppBinding::initialize(
            {.registry = &registry, .messenger = &messenger, .executablePath = "/opt/orvanta/orvanta"});
        QSignalSpy finished(run, &AppInitialization::finished);
        EXPECT_TRUE(finished.wait(10000) && finished.first().first().toBool());
        app = makeRootView(clock);
        // As the start-up does: the media controls find the asset store in this registry.
        MaterialDialogEnvironment::setCurrent({.services = &registry});
    }
    ~EditorRouteFixture() override
    {
        app.reset();
        MaterialDialogEnvironment::setCurrent({});
    }

    EditorShellPage &openEditor(QSize size = {1920, 1080})
    {
        app->resize(size);
        app->show();
        settle();
        EXPECT_TRUE(router().push("/editor"));
        settle();
        auto *page = dynamic_cast<EditorShellPage *>(router().currentPage());
        EXPECT_NE(page, nullptr) << "the route found the services of this registry";
        return *page;
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    AppRouter &router() const { return app->router(); }

    FakeClock clock;
    std::unique_ptr<OrvantaApplication> app;
};

} // namespace orv::test
