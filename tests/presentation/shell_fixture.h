#pragma once

#include "controllers/presentation_controller.h"
#include "controllers/project_controller.h"
#include "controllers/settings_controller.h"
#include "core/services/settings_service.h"
#include "core/services/storage_service.h"
#include "support/fake_clock.h"
#include "presentation/presentation_shell_page.h"
#include "widgets/component_system/component_registry.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace orv::test {

// Programs whose landscape design is 400 x 300 and portrait design 300 x 400.
constexpr double kDesignW = 400;
constexpr double kDesignH = 300;

// A box filled with a colour, optionally with its own portrait geometry.
ComponentPtr shellBox(const QString &pageId, const QString &id, QRectF box, Argb colour,
                      std::optional<QRectF> portrait = std::nullopt);
// A button that navigates to the target page.
ComponentPtr shellButton(const QString &pageId, const QString &id, QRectF box, const QString &target);
// A page of one colour, with its own transition when given.
PagePtr shellPage(const QString &id, Argb colour, std::vector<ComponentPtr> components = {},
                  std::optional<PageTransitionEffect> transition = std::nullopt);
// A program of these pages, the first one home, with the 400 x 300 design and the given
// default transition.
ProjectPtr shellProgram(const QString &id, std::vector<PagePtr> pages,
                        PageTransitionEffect defaultTransition = PageTransitionEffect::fade);

// The shell over real controllers, a fake clock, recorded navigation, sounds and prompts.
class ShellTest : public ::testing::Test
{
protected:
    ShellTest();
    ~ShellTest() override;

    // A shell of the given size, shown (which enters presentation on the next turn).
    PresentationShellPage &makeShell(QSize size = QSize(int(kDesignW), int(kDesignH)));
    // Lets queued calls run.
    static void settle();
    // Ends a running entrance.
    void finishEntrance() { clock.advance(1000); }

    QTemporaryDir dir;
    StorageService storage{[this] { return dir.path(); }};
    SettingsService settingsService{storage};
    SettingsController settings{settingsService};
    ProjectController projects{&settings};
    FakeClock clock;
    PresentationController presentation{projects, clock};
    ComponentRegistry registry;

    QString route = QStringLiteral("/presentation");
    QStringList pushed;
    int sounds = 0;
    // What the sound count was when each action reached the controller.
    std::vector<int> soundsAtAction;
    std::vector<TextInputDialog::Params> prompts;
    // The prompt's answer; none is a cancel.
    std::optional<QString> answer;
    std::function<void()> duringPrompt;
    std::unique_ptr<PresentationShellPage> shell;
};

} // namespace orv::test
