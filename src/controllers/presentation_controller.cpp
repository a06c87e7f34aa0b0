/*
 * Drives the full-screen player. The shown page is an index into the current program's page list,
 * and navigation moves it by page id. It records left pages for backPrevious only when asked. A
 * one-shot timer turns pages, and each rotation or page report re-arms it from the settings and
 * shown page. A 60-second timer, a check on each program republish (coalesced per event-loop turn)
 * and one queued after start all run checkSchedule, which moves to the first active rule's target.
 * Every timer or queued callback goes through guarded.
 */
#include "controllers/presentation_controller.h"

#include "controllers/project_controller.h"
#include "core/debug_print.h"
#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"
#include "models/shared_records.h"

#include <cmath>

namespace orv {

namespace {

// Schedule rules are in minutes of the day, so one check a minute is enough. While a rule stays
// active, each check moves back to its target if the viewer left it.
constexpr int scheduleCheckIntervalMs = 60 * 1000;
// Used when the settings give no interval and no page is shown.
constexpr double defaultRotationSeconds = 10;

// Numbers instances 1, 2, 3 in construction order; shown in the schedule log lines.
int nextInstanceNumber()
{
    static int last = 0;
    return ++last;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
}

// 605 minutes gives "10:05".
QString minuteOfDayText(int minutes)
{
    return twoDigits(minutes / 60) + u':' + twoDigits(minutes % 60);
}

// Runs a timer or queued callback so that nothing it throws reaches the event loop.
template <class F>
void guarded(F &&callback)
{
    runGuarded(QStringLiteral("PresentationController: "), std::forward<F>(callback));
}

} // namespace

PresentationController::PresentationController(ProjectController &projects, ClockSource &clock,
                                               QObject *parent)
    : QObject(parent),
      m_projects(projects),
      m_clock(clock),
      m_rotationTimer(clock.createTimer()),
      m_scheduleTimer(clock.createTimer()),
      m_instanceNumber(nextInstanceNumber())
{
    // Single-shot so that each re-arm can pick the interval of the page now shown.
    m_rotationTimer->setSingleShot(true);
    connect(m_rotationTimer.get(), &ClockTimer::timeout, this, [this] { guarded([this] { rotate(); }); });
    m_scheduleTimer->setInterval(scheduleCheckIntervalMs);
    connect(m_scheduleTimer.get(), &ClockTimer::timeout, this,
            [this] { guarded([this] { checkSchedule(); }); });
}

// Uses the system clock for real runs.
PresentationController::PresentationController(ProjectController &projects, QObject *parent)
    : PresentationController(projects, ClockSource::system(), parent)
{
}

PresentationController::~PresentationController() = default;

// ---- Lifecycle ----

void PresentationController::onStart()
{
    debugPrint(QStringLiteral("==== PresentationController 实例创建：%1 ====").arg(m_instanceNumber));
    // The home page is set before the first frame.
    setCurrentIndex(homePageIndex());
    debugPrint(QStringLiteral("==== 排程监控已启动：现有规则 %1 条 ====")
                   .arg(m_projects.programSettings()->scheduleRules.size()));
    m_scheduleTimer->start();
    // A burst of republishes gives one queued check instead of one check per republish.
    connect(&m_projects, &ProjectController::projectChanged, this, [this] { queueScheduleCheck(); });
    // A rule that is already active applies at once, not a minute later.
    checkSchedule();
    // The step after the first frame: queued behind the start-up that is running now.
    QMetaObject::invokeMethod(
        this,
        [this] {
            guarded([this] {
                checkSchedule();
                resetAutoRotate();
            });
        },
        Qt::QueuedConnection);
}

void PresentationController::onClose()
{
    m_rotationTimer->stop();
    m_scheduleTimer->stop();
}

// ---- Derived values ----

std::vector<PagePtr> PresentationController::pages() const
{
    return m_projects.pages();
}

PagePtr PresentationController::currentPage() const
{
    const std::vector<PagePtr> all = pages();
    // The index can fall outside the list after the program loses pages.
    if (m_currentIndex < 0 || m_currentIndex >= static_cast<int>(all.size()))
        return nullptr;
    return all[m_currentIndex];
}

bool PresentationController::autoRotateEnabled() const
{
    return m_projects.programSettings()->autoRotateEnabled;
}

int PresentationController::homePageIndex() const
{
    const ProjectPtr program = m_projects.project();
    if (!program)
        return 0;
    const int index = indexOfPage(program->homePageId);
    // A home page id that matches no page falls back to the first page.
    return index < 0 ? 0 : index;
}

int PresentationController::indexOfPage(const QString &pageId) const
{
    const std::vector<PagePtr> all = pages();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i]->id == pageId)
            return static_cast<int>(i);
    }
    return -1;
}

void PresentationController::setCurrentIndex(int index)
{
    // No signal when the index is unchanged.
    if (index == m_currentIndex)
        return;
    m_currentIndex = index;
    emit currentIndexChanged(index);
}

QString PresentationController::routeName() const
{
    return m_routeName ? m_routeName() : QString();
}

// ---- Navigation ----

bool PresentationController::navigateToPage(const QString &pageId, bool recordHistory)
{
    const int index = indexOfPage(pageId);
    // An unknown id or the shown page changes nothing, history included.
    if (index < 0 || index == m_currentIndex)
        return false;
    if (recordHistory) {
        // Records only when a page is actually shown.
        if (const PagePtr shown = currentPage())
            m_history.append(shown->id);
    }
    setCurrentIndex(index);
    return true;
}

bool PresentationController::backHome()
{
    const ProjectPtr program = m_projects.project();
    if (!program)
        return false;
    // The history is cleared even when home is already shown and the call returns false.
    m_history.clear();
    return navigateToPage(program->homePageId, false);
}

bool PresentationController::backPrevious()
{
    // With history [A, B] while B is shown, B is taken and fails, then A is taken and shown; ids
    // of deleted pages are dropped the same way.
    while (!m_history.isEmpty()) {
        if (navigateToPage(m_history.takeLast(), false))
            return true;
    }
    return false;
}

bool PresentationController::handleButtonAction(const ButtonActionModel &action)
{
    switch (action.type) {
    case ButtonActionType::navigatePage:
        return navigateToPage(action.target);
    case ButtonActionType::backHome:
        return backHome();
    case ButtonActionType::backPrevious:
        return backPrevious();
    case ButtonActionType::none:
        break;
    }
    return false;
}

// ---- Rotation ----

void PresentationController::resetAutoRotate()
{
    m_rotationTimer->stop();
    // With fewer than two pages the timer stays stopped.
    if (!autoRotateEnabled() || pages().size() < 2)
        return;
    // A positive global interval wins; otherwise the shown page's duration applies. 2.5 s rounds
    // to 2500 ms.
    double seconds = m_projects.programSettings()->autoRotateIntervalSeconds;
    if (seconds <= 0) {
        const PagePtr shown = currentPage();
        seconds = shown ? shown->durationSeconds : defaultRotationSeconds;
    }
    m_rotationTimer->start(static_cast<int>(std::lround(seconds * 1000)));
}

void PresentationController::rotate()
{
    const int count = static_cast<int>(pages().size());
    // Auto-rotation may have been switched off after the timer was armed.
    if (!autoRotateEnabled() || count == 0)
        return;
    // Wraps around: with 3 pages, index 2 goes to 0.
    setCurrentIndex((m_currentIndex + 1) % count);
    resetAutoRotate();
}

// ---- Entry points of the shell and the program library ----

void PresentationController::enterPresentation()
{
    m_history.clear();
    setCurrentIndex(homePageIndex());
    checkSchedule();
    resetAutoRotate();
}

void PresentationController::synchronizeProject()
{
    const PagePtr shown = currentPage();
    // currentPage is already read from the program now current, so an index inside its page list
    // is kept (mapped to the first page with that id); an index past its end goes home.
    setCurrentIndex(shown ? indexOfPage(shown->id) : homePageIndex());
    resetAutoRotate();
    emit projectSynchronized();
}

void PresentationController::onPageChanged(int index)
{
    debugPrint(QStringLiteral("==== onPageChanged 实际翻页：%1 ====").arg(index));
    // An out-of-range index is ignored, but the rotation is still re-armed so that the view's own
    // page turn restarts the countdown.
    if (index >= 0 && index < static_cast<int>(pages().size()))
        setCurrentIndex(index);
    resetAutoRotate();
}

// ---- Schedule ----

void PresentationController::queueScheduleCheck()
{
    // A burst of republished programs (a drag in the editor) gives one check.
    if (m_scheduleCheckQueued)
        return;
    // The flag is cleared before the check so that a republish during the check queues another
    // one.
    m_scheduleCheckQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_scheduleCheckQueued = false;
            guarded([this] { checkSchedule(); });
        },
        Qt::QueuedConnection);
}

void PresentationController::checkSchedule()
{
    const SettingsPtr settings = m_projects.programSettings();
    const std::vector<ScheduleRule> &rules = settings->scheduleRules;
    // Disabled or empty schedules return without logging.
    if (!settings->scheduleEnabled || rules.empty())
        return;

    const QDateTime now = m_clock.now();
    debugPrint(QStringLiteral("==== 排程检查：规则 %1 条，当前时间 %2:%3 星期%4 实例=%5 当前页索引=%6 ====")
                   .arg(rules.size())
                   .arg(twoDigits(now.time().hour()), twoDigits(now.time().minute()))
                   .arg(now.date().dayOfWeek())
                   .arg(m_instanceNumber)
                   .arg(m_currentIndex));

    const ScheduleRule *hit = nullptr;
    for (const ScheduleRule &rule : rules) {
        const bool active = rule.isActiveAt(now);
        debugPrint(QStringLiteral("---- 规则：启用=") + boolText(rule.enabled) + u' '
                   + minuteOfDayText(rule.startMinutes) + u'-' + minuteOfDayText(rule.endMinutes)
                   + QStringLiteral(" 星期掩码=") + QString::number(rule.weekdays)
                   + QStringLiteral(" 目标=")
                   + (rule.targetPageId.isEmpty() ? QStringLiteral("首页") : rule.targetPageId)
                   + QStringLiteral(" 命中=") + boolText(active));
        // The first active rule wins; the loop goes on so that every rule is logged.
        if (active && !hit)
            hit = &rule;
    }
    if (!hit) {
        debugPrint(QStringLiteral("==== 排程检查：当前无命中规则 ===="));
        return;
    }

    // A target page that was deleted counts as the home page, as the rule editor shows it.
    QString target = hit->targetPageId;
    if (!target.isEmpty() && !m_projects.findPage(target))
        target.clear();

    if (target.isEmpty()) {
        debugPrint(QStringLiteral("==== 排程命中：跳回首页 ===="));
        // Moves only when home is not already shown, and the notice appears only on a move.
        const bool moved = backHome();
        debugPrint(QStringLiteral("---- 跳回首页结果: ") + boolText(moved));
        if (moved)
            showScheduleNotice(QStringLiteral("已按排程回到首页"));
        return;
    }
    const PagePtr shown = currentPage();
    // Already on the target: no move and no notice.
    if (shown && shown->id == target) {
        debugPrint(QStringLiteral("==== 排程命中：当前已在目标页，无需跳转 ===="));
        return;
    }
    const QString route = routeName();
    debugPrint(QStringLiteral("==== 排程命中：跳转到页面 ") + target + QStringLiteral(" 路由=") + route
               + QStringLiteral(" ===="));
    // Not recorded in the history, and the rotation is not re-armed here.
    const bool moved = navigateToPage(target, false);
    debugPrint(QStringLiteral("---- 跳转结果: ") + boolText(moved));
    if (!moved)
        return;
    // Looked up again only for the notice's page name, with a generic label when absent.
    const PagePtr page = m_projects.findPage(target);
    debugPrint(QStringLiteral("==== 排程提示：路由=") + route + QStringLiteral(" 页面=")
               + (page ? page->name : target) + QStringLiteral(" ===="));
    showScheduleNotice(QStringLiteral("排程切换：")
                       + (page ? page->name : QStringLiteral("目标页面")));
}

void PresentationController::showScheduleNotice(const QString &message)
{
    // Every notice carries the same prefix.
    emit scheduleNotice(QStringLiteral("定时排程：") + message);
}

} // namespace orv
