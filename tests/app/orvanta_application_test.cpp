/*
 * Unit tests of OrvantaApplication built without start-up. makeApp counts onActivity calls into
 * activity unless the test passes its own callback. It also sets route transitions to zero and
 * shows the window at 800x450. The tests cover the first route and binding order, re-theming pages
 * already open, the system theme mode, which input counts as activity, and the screensaver layer
 * above the router.
 */
#include "app/app_pages.h"
#include "app/app_router.h"
#include "app/app_theme.h"
#include "app/orvanta_application.h"
#include "widgets/common/app_toast.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace orv;

namespace {

class OrvantaApplicationTest : public ::testing::Test
{
protected:
    std::unique_ptr<OrvantaApplication> makeApp(OrvantaApplication::Options options = {})
    {
        if (!options.onActivity)
            options.onActivity = [this] { ++activity; };
        auto app = std::make_unique<OrvantaApplication>(std::move(options));
        // A zero transition duration lets tests read currentPage right after push without waiting
        // for an animation.
        app->router().setTransitionDuration(0);
        app->resize(800, 450);
        app->show();
        return app;
    }

    // The colour the screen shows in its middle.
    static QColor shownColor(QWidget *page)
    {
        // Renders the page off screen and reads the pixel at (4, 4); tests compare it with a
        // theme's scaffoldBackground.
        const QImage image = page->grab().toImage();
        return image.pixelColor(4, 4);
    }

    static bool onCurrentPage(OrvantaApplication &app, QWidget *widget)
    {
        QWidget *page = app.router().currentPage();
        // This is true for the current page itself or any widget inside it, and false for null.
        return widget && (widget == page || page->isAncestorOf(widget));
    }

    int activity = 0;
};

} // namespace

TEST_F(OrvantaApplicationTest, StartsOnPresentationAfterItsInitialBinding)
{
    int bindings = 0;
    QString routeDuringBinding = "not run";
    OrvantaApplication *created = nullptr;
    // The binding reads the route through created, which is still null while the constructor runs.
    // If the binding runs during construction, routeDuringBinding becomes an empty string rather
    // than the "not run" text.
    auto app = makeApp({.initialBinding = [&] {
        ++bindings;
        routeDuringBinding = created ? created->router().currentRoute() : QString();
    }});
    created = app.get();

    EXPECT_EQ(bindings, 1);
    EXPECT_TRUE(routeDuringBinding.isEmpty()) << "the binding runs before the first route";
    EXPECT_EQ(app->router().routeStack(), QStringList({"/presentation"}));
    for (const char *route : {AppPages::presentation, AppPages::editor, AppPages::settings})
        EXPECT_TRUE(app->router().hasRoute(route)) << route;
    EXPECT_EQ(app->windowTitle(), QStringLiteral("KestrumOrvanta系统"));
    EXPECT_EQ(AppToast::host(), app.get());
    EXPECT_EQ(app->themeMode(), ThemeMode::dark);
    EXPECT_TRUE(app->isDarkTheme());
}

TEST_F(OrvantaApplicationTest, ThemeSettingReThemesTheOpenRoutesAtOnce)
{
    auto app = makeApp();
    QWidget *presentation = app->router().currentPage();
    ASSERT_TRUE(app->router().push(AppPages::settings));
    QWidget *settings = app->router().currentPage();
    // These are the scaffold backgrounds of the two themes, used as the expected pixel colours.
    const QColor dark = AppTheme::dark().scaffoldBackground;
    const QColor light = AppTheme::light().scaffoldBackground;
    EXPECT_EQ(shownColor(settings), dark);

    app->setThemeMode(ThemeMode::light);
    EXPECT_FALSE(app->isDarkTheme());
    // The settings page on top and the presentation page beneath it in the stack must both change.
    // Each is checked through its palette and through a rendered pixel.
    for (QWidget *page : {settings, presentation}) {
        EXPECT_EQ(page->palette().color(QPalette::Window), light);
        EXPECT_EQ(shownColor(page), light);
    }

    app->setThemeMode(ThemeMode::dark);
    EXPECT_EQ(shownColor(settings), dark);
    EXPECT_EQ(shownColor(presentation), dark);
}

TEST_F(OrvantaApplicationTest, SystemModeFollowsTheDesktop)
{
    bool desktopDark = false;
    // The desktop preference is a lambda over a local, so flipping desktopDark and calling
    // refreshSystemTheme acts as the desktop changing.
    auto app = makeApp({.systemPrefersDark = [&] { return desktopDark; }});
    app->setThemeMode(ThemeMode::system);
    EXPECT_FALSE(app->isDarkTheme());
    EXPECT_EQ(shownColor(app->router().currentPage()), AppTheme::light().scaffoldBackground);

    desktopDark = true;
    app->refreshSystemTheme();
    EXPECT_TRUE(app->isDarkTheme());
    EXPECT_EQ(shownColor(app->router().currentPage()), AppTheme::dark().scaffoldBackground);

    // A fixed mode ignores the desktop.
    app->setThemeMode(ThemeMode::light);
    app->refreshSystemTheme();
    EXPECT_FALSE(app->isDarkTheme());
}

TEST_F(OrvantaApplicationTest, PressOnAnyRouteCountsAsActivityAndHoverDoesNot)
{
    auto app = makeApp();
    // Each hand-built event below gets a timestamp one above the last.
    ulong timestamp = 1'000'000'000;
    for (const char *route : {AppPages::presentation, AppPages::editor, AppPages::settings}) {
        if (app->router().currentRoute() != route)
            ASSERT_TRUE(app->router().push(route));
        QWidget *page = app->router().currentPage();
        const QPoint middle = page->rect().center();
        // The counter is reset for each route, so every route's expected counts start from zero.
        activity = 0;

        QTest::mouseMove(page, middle + QPoint(5, 5));
        EXPECT_EQ(activity, 0) << route << ": a move without a pressed button";

        QTest::mousePress(page, Qt::LeftButton, {}, middle);
        EXPECT_EQ(activity, 1) << route << ": a press";

        // This move has NoButton as its cause but LeftButton held in its buttons, which is how a
        // drag of the pressed pointer looks. It must raise activity to 2.
        QMouseEvent drag(QEvent::MouseMove, middle + QPoint(10, 0), page->mapToGlobal(middle + QPoint(10, 0)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        drag.setTimestamp(++timestamp);
        QApplication::sendEvent(page, &drag);
        EXPECT_EQ(activity, 2) << route << ": a move of the pressed pointer";

        QTest::mouseRelease(page, Qt::LeftButton, {}, middle);
        // A wheel step of 120 units vertically, one notch in Qt's angle-delta units.
        QWheelEvent wheel(QPointF(middle), QPointF(page->mapToGlobal(middle)), {}, {0, 120},
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        wheel.setTimestamp(++timestamp);
        QApplication::sendEvent(page, &wheel);
        QTest::keyClick(page, Qt::Key_A);
        EXPECT_EQ(activity, 2) << route << ": release, wheel and keys do not count";
    }
}

TEST_F(OrvantaApplicationTest, TouchCountsAsActivity)
{
    auto app = makeApp();
    // Touch events go to the application window itself; the press must add at least one activity
    // and the move at least one more.
    QPointingDevice *touchscreen = QTest::createTouchDevice();
    QTest::touchEvent(app.get(), touchscreen).press(0, QPoint(100, 100));
    EXPECT_GE(activity, 1);
    const int afterPress = activity;
    QTest::touchEvent(app.get(), touchscreen).move(0, QPoint(120, 100));
    EXPECT_GT(activity, afterPress);
    QTest::touchEvent(app.get(), touchscreen).release(0, QPoint(120, 100));
}

TEST_F(OrvantaApplicationTest, ScreensaverLayerLiesOverEveryRouteAndLetsInputThrough)
{
    auto app = makeApp();
    QWidget *layer = app->screensaverLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->geometry(), app->rect());
    // The layer ignores the mouse, so the widget found under the window's middle belongs to the
    // current page.
    EXPECT_TRUE(layer->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QPoint middle = app->rect().center();
    EXPECT_TRUE(onCurrentPage(*app, app->childAt(middle)));

    // A widget counts as above the router when it comes later among the window's children, which
    // is the order Qt stacks sibling widgets in.
    const auto above = [&](QWidget *widget) {
        const QObjectList order = app->children();
        return order.indexOf(widget) > order.indexOf(&app->router());
    };
    app->router().push(AppPages::editor);
    EXPECT_TRUE(above(layer));

    // The screensaver takes the layer's place, fills the window and stays on top.
    QPointer<QWidget> empty = layer;
    auto *overlay = new QWidget;
    app->setScreensaverOverlay(overlay);
    EXPECT_TRUE(empty.isNull());
    EXPECT_EQ(app->screensaverLayer(), overlay);
    EXPECT_EQ(overlay->parentWidget(), app.get());
    EXPECT_EQ(overlay->geometry(), app->rect());
    EXPECT_TRUE(overlay->isVisible());
    app->router().push(AppPages::settings);
    EXPECT_TRUE(above(overlay));
    // After a resize, the overlay must still cover the whole window.
    app->resize(640, 480);
    EXPECT_EQ(overlay->geometry(), app->rect());

    // One that hides itself until it is needed stays hidden.
    auto *hidden = new QWidget;
    hidden->hide();
    // A widget that was hidden before being set is not shown by setScreensaverOverlay, and input
    // still reaches the current page.
    app->setScreensaverOverlay(hidden);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_TRUE(onCurrentPage(*app, app->childAt(middle)));
}
