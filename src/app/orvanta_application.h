#pragma once

#include "app/app_route.h"
#include "core/ui/theme_mode.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace orv {

class ActivityMonitor;
class AppRouter;
class ClockSource;
class ServiceRegistry;

// What the root view is built with.
struct OrvantaApplicationOptions
{
    // The route table; empty takes AppPages::pages() over `registry` and this view's router.
    QList<AppRoute> routes;
    // Where the routes' bindings find their services: the registry start-up used. Null
    // takes AppBinding::registry().
    ServiceRegistry *registry = nullptr;
    // The timers of the routes' screens; null takes the system clock.
    ClockSource *clock = nullptr;
    QString initialRoute = QStringLiteral("/presentation");
    // Runs once before the first route is entered (the start-up's service wiring runs
    // here a second time and finds everything in place).
    std::function<void()> initialBinding;
    // Called on activity (the idle controller's notifyActivity when it exists).
    std::function<void()> onActivity;
    // The desktop's preference for mode system; empty asks DesktopTheme and follows
    // its changes.
    std::function<bool()> systemPrefersDark;
};

// The root view: the window that holds the application's routes. It starts on
// "/presentation", puts the light or dark theme in force from a theme mode, lays the
// screensaver overlay over every route and reports every press of a pointer (and every move
// of a pressed one) anywhere in the application as activity. Toasts are shown over it.
class OrvantaApplication : public QWidget
{
    Q_OBJECT
public:
    using Options = OrvantaApplicationOptions;

    explicit OrvantaApplication(Options options = {}, QWidget *parent = nullptr);
    ~OrvantaApplication() override;

    // Puts the matching theme in force for the whole application at once, the open
    // routes and dialogs included. The default is dark.
    void setThemeMode(ThemeMode mode);
    ThemeMode themeMode() const { return m_themeMode; }
    // Whether the dark theme is in force.
    bool isDarkTheme() const { return m_dark; }
    // Reads the desktop's preference again (mode system follows it).
    void refreshSystemTheme();

    AppRouter &router() const { return *m_router; }

    // The layer above every route: an empty layer that lets all input through until the
    // screensaver overlay takes its place. The overlay fills the window and decides itself
    // when it is visible; the root view owns it.
    QWidget *screensaverLayer() const { return m_screensaverLayer; }
    void setScreensaverOverlay(QWidget *overlay);

    // Reports activity (a press or a pressed move).
    void notifyIdleActivity();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyTheme(bool force);
    bool resolveDark();
    bool systemPrefersDark();

    Options m_options;
    AppRouter *m_router = nullptr;
    QPointer<QWidget> m_screensaverLayer;
    ActivityMonitor *m_activity = nullptr;
    ThemeMode m_themeMode = ThemeMode::dark;
    bool m_dark = true;
    bool m_followsDesktop = false;
};

} // namespace orv
