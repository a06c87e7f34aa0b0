/*
 * Tests ScreensaverOverlay inside an OrvantaApplication whose two routes are each a single button
 * that counts clicks. An IdleController over a one-program ProjectController is driven by a
 * FakeClock. The root view reports every input to the idle controller, and the controller reads
 * the current route from the router. The tests check that the overlay covers the window when the
 * screensaver rises and that the first press ends it without reaching the page. They also check
 * that each rise starts a fresh view on its first source, that settings changes reach the view
 * already shown and that the editor route never idles out.
 */
#include "app/app_router.h"
#include "app/orvanta_application.h"
#include "app/screensaver_overlay.h"
#include "controllers/idle_controller.h"
#include "controllers/project_controller.h"
#include "support/fake_clock.h"
#include "presentation/screensaver_view.h"
#include "support/program_builders.h"

#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// The root view with a presentation page that is one big button, the idle controller
// (screensaver after one minute) fed by the root view's activity, and the overlay on top.
class ScreensaverOverlayTest : public ::testing::Test
{
protected:
    ScreensaverOverlayTest()
    {
        auto program = test::makeProgram("prog", {"a"});
        AppSettings settings;
        settings.idleReturnEnabled = true;
        settings.idleReturnTarget = IdleReturnTarget::screensaver;
        // Two sources, so a change of slide can be observed.
        settings.screensaverSources = {"a.png", "b.png"};
        program->programSettings = std::make_shared<const AppSettings>(settings);
        projects.setProject(program);

        const auto page = [this](RouteBinding *) {
            auto *button = new QPushButton(QStringLiteral("页面"));
            QObject::connect(button, &QPushButton::clicked, [this] { ++pageClicks; });
            return button;
        };
        // Every input the root view sees calls notifyActivity, which ends a shown screensaver.
        app = std::make_unique<OrvantaApplication>(OrvantaApplication::Options{
            .routes = {{"/presentation", page, {}}, {"/editor", page, {}}},
            .onActivity = [this] { idle.notifyActivity(); }});
        app->router().setTransitionDuration(0);
        app->resize(400, 300);
        // The overlay is handed to the application below; the QPointer member turns null if the
        // overlay is ever deleted.
        overlay = new ScreensaverOverlay(idle, &projects, {}, clock);
        app->setScreensaverOverlay(overlay);
        app->show();
        // Waits for a real, exposed window so that presses at window positions reach widgets.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(app.get()));
        idle.setRouteNameSource([this] { return app->router().currentRoute(); });
        // onStart comes last, after the route source has been set.
        idle.onStart();
    }

    // Returns the widget that a press at the centre would hit.
    QWidget *widgetAtCentre() const { return app->childAt(app->rect().center()); }
    QWindow *window() const { return app->windowHandle(); }
    QPoint centre() const { return app->rect().center(); }

    FakeClock clock;
    ProjectController projects;
    IdleController idle{&projects, {}, clock};
    std::unique_ptr<OrvantaApplication> app;
    QPointer<ScreensaverOverlay> overlay;
    int pageClicks = 0;
};

TEST_F(ScreensaverOverlayTest, HiddenUntilTheFlagRisesThenCoversTheRoute)
{
    EXPECT_FALSE(overlay->isVisible());
    QTest::mouseClick(window(), Qt::LeftButton, {}, centre());
    EXPECT_EQ(pageClicks, 1) << "a hidden overlay lets input through";

    // The settings leave the timeout at its default, and 60 s of fake time is enough to raise the
    // screensaver.
    clock.advance(60000);
    ASSERT_TRUE(idle.screensaverVisible());
    ASSERT_TRUE(overlay->isVisible());
    ASSERT_NE(overlay->view(), nullptr);
    // The view fills the whole root view.
    EXPECT_EQ(overlay->view()->geometry(), app->rect());
    EXPECT_EQ(overlay->view()->shownSource(), "a.png");
    // The view's viewport now takes hits at the centre, so input no longer reaches the button.
    EXPECT_EQ(widgetAtCentre(), overlay->view()->viewport());
}

TEST_F(ScreensaverOverlayTest, TheFirstPressEndsItAndDoesNotReachThePageBeneath)
{
    clock.advance(60000);
    ASSERT_TRUE(overlay->isVisible());

    // The press alone ends the screensaver and drops the view.
    QTest::mousePress(window(), Qt::LeftButton, {}, centre());
    EXPECT_FALSE(idle.screensaverVisible());
    EXPECT_EQ(overlay->view(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(overlay->isVisible()) << "the layer stays until the pointer is released";
    // The empty overlay still covers the page and takes the rest of the press, so the release
    // cannot click the button.
    EXPECT_EQ(widgetAtCentre(), overlay.data());
    QTest::mouseRelease(window(), Qt::LeftButton, {}, centre());
    QCoreApplication::processEvents();
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(pageClicks, 0);

    QTest::mouseClick(window(), Qt::LeftButton, {}, centre());
    EXPECT_EQ(pageClicks, 1) << "the next press is the page's";
}

TEST_F(ScreensaverOverlayTest, EachRiseShowsANewViewFromTheFirstSlide)
{
    clock.advance(60000);
    QPointer<ScreensaverView> first = overlay->view();
    // Five seconds later the first view has moved on to its second slide.
    clock.advance(5000);
    EXPECT_EQ(first->shownSource(), "b.png");

    idle.notifyActivity(); // not a press: the layer goes at once
    QCoreApplication::processEvents();
    // Flushes deferred deletes so the old view is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(first.isNull());

    clock.advance(60000);
    ASSERT_NE(overlay->view(), nullptr);
    // The new view starts again at the first source.
    EXPECT_EQ(overlay->view()->shownSource(), "a.png");
}

TEST_F(ScreensaverOverlayTest, ProgramChangesReachTheShownView)
{
    clock.advance(60000);
    AppSettings settings = *projects.programSettings();
    settings.screensaverSources = {"c.png"};
    projects.updateProgramSettings(settings);
    // The settings update reaches the view that is already shown, without a new rise.
    EXPECT_EQ(overlay->view()->shownSource(), "c.png");
}

TEST_F(ScreensaverOverlayTest, TheEditorNeverIdlesOut)
{
    app->router().push("/editor");
    // An hour of fake time on "/editor" never raises the overlay.
    clock.advance(3600 * 1000);
    EXPECT_FALSE(overlay->isVisible());
}

} // namespace
