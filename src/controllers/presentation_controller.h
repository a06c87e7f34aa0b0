#pragma once

#include "controllers/hooks/presentation_sync_hook.h"
#include "models/page_model.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace orv {

class ClockSource;
class ClockTimer;
class ProjectController;
struct ButtonActionModel;

// The state of the full-screen player for the whole run: which page of the current program
// is shown (an index into its page list), the pages left before it, the automatic page
// rotation and the time-of-day schedule monitor. It never changes the program itself.
// Settings are read through ProjectController::programSettings at the moment they are used.
// Timers come from the clock source; everything runs on the UI thread.
class PresentationController : public QObject, public PresentationSyncHook
{
    Q_OBJECT

public:
    // Gives the name of the route shown now, for the schedule's log lines.
    using RouteNameSource = std::function<QString()>;

    explicit PresentationController(ProjectController &projects, ClockSource &clock,
                                    QObject *parent = nullptr);
    explicit PresentationController(ProjectController &projects, QObject *parent = nullptr);
    ~PresentationController() override;

    // Start hook (run by ServiceRegistry::put): starts the 60-second schedule monitor,
    // watches the current program and shows the home page; on the next event-loop turn it
    // checks the schedule and arms the rotation.
    void onStart();
    // Cancels the rotation and the schedule timer.
    void onClose();

    int currentIndex() const { return m_currentIndex; }
    // The page at currentIndex, or null when the index lies outside the page list.
    PagePtr currentPage() const;
    std::vector<PagePtr> pages() const;
    bool autoRotateEnabled() const;
    // Index of the program's home page; 0 when it has none or there is no program.
    int homePageIndex() const;
    // Ids of pages left by recorded navigations, most recent last.
    const QStringList &pageHistory() const { return m_history; }
    // A number that tells controller instances apart within one run.
    int instanceNumber() const { return m_instanceNumber; }

    void setRouteNameSource(RouteNameSource source) { m_routeName = std::move(source); }
    // The route shown now, as the source gives it; empty without one.
    QString routeName() const;

    // True when the shown page changed. Does not re-arm the rotation.
    bool navigateToPage(const QString &pageId, bool recordHistory = true);
    // Clears the history and shows the home page; false when already there or no program.
    bool backHome();
    // Shows the most recent history page that still exists and is not the shown one,
    // dropping the ids passed over; false when the history runs out.
    bool backPrevious();
    bool handleButtonAction(const ButtonActionModel &action);

    // Re-arms the one-shot rotation timer from the current settings and page.
    void resetAutoRotate();
    // Entering the presentation route: home page, empty history, schedule check, rotation.
    void enterPresentation();
    // After another program became current: keeps the index when its page exists, else home.
    void synchronizeProject() override;
    // The paged view reports the page it shows.
    void onPageChanged(int index);
    // Applies the first active schedule rule, logging the check.
    void checkSchedule();

signals:
    void currentIndexChanged(int index);
    // synchronizeProject ran: the program library made another program current.
    void projectSynchronized();
    // A schedule notice for the shell to show as a toast ("定时排程：..."); dropped when
    // nothing listens.
    void scheduleNotice(const QString &text);

private:
    void setCurrentIndex(int index);
    int indexOfPage(const QString &pageId) const;
    void rotate();
    void queueScheduleCheck();
    void showScheduleNotice(const QString &message);

    ProjectController &m_projects;
    ClockSource &m_clock;
    std::unique_ptr<ClockTimer> m_rotationTimer;
    std::unique_ptr<ClockTimer> m_scheduleTimer;
    RouteNameSource m_routeName;
    QStringList m_history;
    int m_currentIndex = 0;
    int m_instanceNumber;
    bool m_scheduleCheckQueued = false;
};

} // namespace orv
