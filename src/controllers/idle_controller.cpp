/*
 * Runs the idle return for presentation mode. onStart ties syncTimer to every program republish
 * and settings change, so the one-second timer exists only while the current settings enable idle
 * return, and onClose drops it. Each tick runs check, which measures the monotonic time since the
 * last reported activity and acts only while a presentation route is shown. notifyActivity and
 * every idle action reset that count, so one idle period gives one action.
 */
#include "controllers/idle_controller.h"

#include "controllers/presentation_controller.h"
#include "controllers/project_controller.h"
#include "core/debug_print.h"
#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"

namespace orv {

namespace {

// Idle time is compared in whole seconds, so a one-second tick is enough resolution.
constexpr int checkIntervalMs = 1000;
// Matched as a prefix, so every route name under it counts as presentation.
const QString presentationRoutePrefix = QStringLiteral("/presentation");

} // namespace

// The idle count starts at construction, before any activity is reported.
IdleController::IdleController(ProjectController *projects, PresentationSource presentation,
                               ClockSource &clock, QObject *parent)
    : QObject(parent),
      m_projects(projects),
      m_presentation(std::move(presentation)),
      m_clock(clock),
      m_lastActivityMs(clock.elapsedMs())
{
}

IdleController::~IdleController() = default;

void IdleController::onStart()
{
    if (m_projects) {
        connect(m_projects, &ProjectController::projectChanged, this, [this] { syncTimer(); });
        connect(m_projects, &ProjectController::effectiveSettingsChanged, this, [this] { syncTimer(); });
    }
    syncTimer();
}

void IdleController::onClose()
{
    m_timer.reset();
}

bool IdleController::isChecking() const
{
    return m_timer && m_timer->isActive();
}

SettingsPtr IdleController::settings() const
{
    return m_projects ? m_projects->programSettings() : settingsOrDefaults(nullptr);
}

void IdleController::syncTimer()
{
    // Destroying the timer stops the ticks; a later enable creates a fresh one.
    if (!settings()->idleReturnEnabled) {
        m_timer.reset();
        return;
    }
    // An existing timer is kept so that republishing the program does not restart its interval.
    if (m_timer)
        return;
    m_timer = m_clock.createTimer();
    m_timer->setInterval(checkIntervalMs);
    connect(m_timer.get(), &ClockTimer::timeout, this,
            [this] { runGuarded(QStringLiteral("IdleController: "), [this] { check(); }); });
    m_timer->start();
}

void IdleController::notifyActivity()
{
    m_lastActivityMs = m_clock.elapsedMs();
    setScreensaverVisible(false);
    // Null until the presentation controller is registered; the idle count and screensaver are
    // still reset.
    if (PresentationController *presentation = m_presentation ? m_presentation() : nullptr)
        presentation->resetAutoRotate();
}

void IdleController::check()
{
    const SettingsPtr current = settings();
    // While the screensaver shows, nothing more happens until activity hides it.
    if (!current->idleReturnEnabled || m_screensaverVisible)
        return;
    const QString route = m_routeName ? m_routeName() : QString();
    if (!route.startsWith(presentationRoutePrefix))
        return;
    // A stored timeout below one minute would return on every tick; one minute is the least
    // the settings offer.
    const qint64 timeoutSeconds = qint64(qMax(current->idleReturnTimeoutMinutes, 1)) * 60;
    const qint64 now = m_clock.elapsedMs();
    // With a 5-minute timeout (300 s), 299999 ms idle truncates to 299 s and returns; 300000 ms
    // gives 300 s and acts.
    if ((now - m_lastActivityMs) / 1000 < timeoutSeconds)
        return;
    if (current->idleReturnTarget == IdleReturnTarget::screensaver) {
        setScreensaverVisible(true);
    } else if (PresentationController *presentation = m_presentation ? m_presentation() : nullptr) {
        presentation->backHome();
    }
    // Restarts the count even when no presentation controller exists, so the next action waits
    // another full timeout.
    m_lastActivityMs = now;
}

void IdleController::setScreensaverVisible(bool visible)
{
    // The signal fires only on a real change.
    if (visible == m_screensaverVisible)
        return;
    m_screensaverVisible = visible;
    emit screensaverVisibleChanged(visible);
}

} // namespace orv
