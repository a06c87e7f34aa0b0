#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace orv {

class ClockSource;
class ClockTimer;
class PresentationController;
class ProjectController;
struct AppSettings;

// The return after a period without touches: while presentation is shown and no pointer
// activity has been reported for the program's idle timeout, it returns to the home page
// or raises the screensaver flag. Idle time is measured on the monotonic clock of the
// clock source; the check runs every second while idle return is enabled in the program
// settings (read through ProjectController::programSettings each time).
class IdleController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool screensaverVisible READ screensaverVisible NOTIFY screensaverVisibleChanged)

public:
    // Gives the presentation controller once it exists (it is registered after this one),
    // or null.
    using PresentationSource = std::function<PresentationController *()>;
    // Gives the name of the route shown now.
    using RouteNameSource = std::function<QString()>;

    // Without a project controller the built-in default settings apply (idle return off).
    IdleController(ProjectController *projects, PresentationSource presentation, ClockSource &clock,
                   QObject *parent = nullptr);
    ~IdleController() override;

    // Start hook (run by ServiceRegistry::put): follows the current program, so that
    // switching idle return on or off takes effect at once, and starts the check when on.
    void onStart();
    // Cancels the check.
    void onClose();

    void setRouteNameSource(RouteNameSource source) { m_routeName = std::move(source); }

    // A pointer went down or moved: restarts the idle count, hides the screensaver and
    // re-arms the page rotation.
    void notifyActivity();

    bool screensaverVisible() const { return m_screensaverVisible; }
    // Whether the one-second check is running.
    bool isChecking() const;
    // Monotonic milliseconds of the last activity or idle action.
    qint64 lastActivityMs() const { return m_lastActivityMs; }

    // Runs one idle check now (the timer's tick).
    void check();

signals:
    void screensaverVisibleChanged(bool visible);

private:
    std::shared_ptr<const AppSettings> settings() const;
    void syncTimer();
    void setScreensaverVisible(bool visible);

    ProjectController *m_projects;
    PresentationSource m_presentation;
    ClockSource &m_clock;
    RouteNameSource m_routeName;
    std::unique_ptr<ClockTimer> m_timer;
    qint64 m_lastActivityMs;
    bool m_screensaverVisible = false;
};

} // namespace orv
