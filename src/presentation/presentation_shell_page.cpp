/*
 * Keeps a full-screen view of the current program's page in step with the project and presentation
 * controllers. Each controller signal and each resize runs refresh, which either shows the empty
 * view or builds or updates the PresentationPageView in the DesignViewport through showPage, which
 * starts a PageEntrance when the index or effect changes. The editor entry runs openEditor, then
 * the optional password prompt, the EnteringEditorDialog and a single-shot delay whose timeout
 * navigates and then clears the entry state. Every signal and timer handler goes through guarded
 * under its own name.
 */
#include "presentation/presentation_shell_page.h"

#include "controllers/presentation_controller.h"
#include "controllers/project_controller.h"
#include "controllers/settings_controller.h"
#include "core/debug_print.h"
#include "core/media/feedback_sound.h"
#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"
#include "core/utils/screen_adapter.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/design_viewport.h"
#include "presentation/empty_presentation_view.h"
#include "presentation/entering_editor_dialog.h"
#include "presentation/page_entrance.h"
#include "presentation/presentation_page_view.h"
#include "presentation/touch_feedback_action.h"
#include "presentation/welcome_overlay.h"
#include "widgets/component_system/route_presence.h"

namespace orv {

namespace {

// Runs a handler so that nothing it throws reaches the event loop.
template <class F>
void guarded(const char *what, F &&callback)
{
    // The prefix names the shell and the handler, e.g. "PresentationShellPage resize: ".
    runGuarded(QStringLiteral("PresentationShellPage %1: ").arg(QLatin1String(what)), std::forward<F>(callback));
}

} // namespace

// The route presence must be in the build context before refresh at the end builds the first page
// view, since each view's renderer is built from that context.
PresentationShellPage::PresentationShellPage(PresentationShellServices services, QWidget *parent)
    : QWidget(parent), m_services(std::move(services))
{
    // A plain QWidget subclass paints its style-sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("PresentationShellPage { background: black; }"));

    // Players of the page let go while another route or the screensaver lies over this one
    // (see setShown).
    m_route = new RoutePresence(this);
    m_services.buildContext.route = m_route;

    // All three start hidden; refresh decides between the viewport and the empty view, and
    // updateWelcome decides the card.
    m_viewport = new DesignViewport(this);
    m_viewport->setBackgroundColor(Qt::black);
    m_viewport->hide();
    m_empty = new EmptyPresentationView(this);
    m_empty->hide();
    m_welcome = new WelcomeOverlay([this] { openEditor(); }, this);
    m_welcome->hide();

    // One timer serves every editor entry: openEditor starts it and its timeout always ends the
    // entry.
    m_entryDelay = clock().createTimer();
    m_entryDelay->setSingleShot(true);
    m_entryDelay->setInterval(kEditorEntryDelayMs);
    connect(m_entryDelay.get(), &ClockTimer::timeout, this, [this] {
        guarded("editor entry", [this] { continueEditorEntry(); });
    });

    connect(&m_services.projects, &ProjectController::projectChanged, this, [this] {
        guarded("program change", [this] { onProgramChanged(); });
    });
    connect(&m_services.presentation, &PresentationController::currentIndexChanged, this, [this] {
        guarded("page change", [this] { refresh(); });
    });
    connect(&m_services.presentation, &PresentationController::projectSynchronized, this, [this] {
        guarded("program switch", [this] { onProgramSynchronized(); });
    });
    connect(&m_services.presentation, &PresentationController::scheduleNotice, this,
            [](const QString &text) { AppToast::show(text); });

    // Recording the id now keeps the first projectChanged for the same program from counting as a
    // replacement.
    if (const ProjectPtr program = m_services.projects.project())
        m_programId = program->id;
    refresh();
}

PresentationShellPage::~PresentationShellPage()
{
    // The scene goes before the viewport that shows it.
    m_viewport->setScene(nullptr);
    // The page view is created without a parent, so the shell deletes it; the entrance, its child,
    // goes with it.
    delete m_page;
}

EnteringEditorDialog *PresentationShellPage::enteringDialog() const
{
    return m_entering;
}

ClockSource &PresentationShellPage::clock() const
{
    return m_services.clock ? *m_services.clock : ClockSource::system();
}

// ---- Program and page ----

void PresentationShellPage::onProgramChanged()
{
    const ProjectPtr program = m_services.projects.project();
    const QString id = program ? program->id : QString();
    if (id != m_programId) {
        // Only a swap from one program to another counts: ids "" to A, or A to "", leave the index
        // alone; A to B is a replacement.
        const bool replaced = !m_programId.isEmpty() && !id.isEmpty();
        m_programId = id;
        // The flag keeps a second change in the same turn from queueing another restart.
        if (replaced && !m_awaitingSync) {
            // The program library synchronises right after its switch, in the same turn
            // of the event loop; any other replacement starts at the home page.
            m_awaitingSync = true;
            // If projectSynchronized arrives before this queued call runs, onProgramSynchronized
            // clears the flag and the restart is skipped; otherwise the controller enters
            // presentation again.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!m_awaitingSync)
                        return;
                    m_awaitingSync = false;
                    guarded("program replacement", [this] { m_services.presentation.enterPresentation(); });
                },
                Qt::QueuedConnection);
        }
    }
    refresh();
}

void PresentationShellPage::onProgramSynchronized()
{
    m_awaitingSync = false;
    refresh();
}

void PresentationShellPage::refresh()
{
    const ProjectPtr program = m_services.projects.project();
    if (!program || program->pages.empty()) {
        dropPage();
        m_viewport->hide();
        m_empty->setGeometry(rect());
        m_empty->show();
        updateWelcome();
        return;
    }
    m_empty->hide();
    // The orientation follows the widget's own size, so a resize that turns the window changes the
    // design size.
    m_orientation = ScreenAdapter::orientationFor(QSizeF(size()));
    const QSizeF designSize = ScreenAdapter::designSize(*program, m_orientation);
    // An index beyond the pages (the program shrank under it) shows the last page until
    // the controller moves on.
    const int count = int(program->pages.size());
    // Example: three pages and index 5 gives 2; count is at least 1 here, so the range is never
    // empty.
    const int index = std::clamp(m_services.presentation.currentIndex(), 0, count - 1);
    showPage(index, designSize);
    m_viewport->setGeometry(rect());
    m_viewport->show();
    updateWelcome();
}

// Called only from refresh, with a program that has pages and an index already clamped into them.
void PresentationShellPage::showPage(int index, const QSizeF &designSize)
{
    const ProjectPtr program = m_services.projects.project();
    const PagePtr &page = program->pages[index];

    // Logging only on a new index keeps resizes and republishes out of the log.
    if (index != m_loggedIndex) {
        m_loggedIndex = index;
        debugPrint(QStringLiteral("==== 展示页重建：控制器=%1 索引=%2 页面数=%3 ====")
                       .arg(m_services.presentation.instanceNumber())
                       .arg(index)
                       .arg(program->pages.size()));
    }

    // Same index and same page id: the scene is kept and takes the new page value and layout, so a
    // pending corner hold and a running entrance survive.
    if (m_page && index == m_shownIndex && m_page->page()->id == page->id) {
        m_page->setPage(page);
        m_page->setLayout(designSize, m_orientation);
    } else {
        dropPage();
        PresentationPageView::Options options;
        options.onAction = [this](const ButtonActionModel &action) { handleButtonAction(action); };
        options.onEnterEditor = [this] { openEditor(); };
        options.holdDuration = std::chrono::milliseconds(kHoldMs);
        options.cornerSize = kCornerSize;
        // A shell built while covered creates its page not current, so its live items wait for
        // setShown.
        options.current = m_shown;
        options.clock = m_services.clock;
        m_page = new PresentationPageView(ComponentRenderer(m_services.registry, m_services.buildContext),
                                          page, designSize, m_orientation, options);
        m_viewport->setScene(m_page);
    }
    m_shownIndex = index;
    m_viewport->setDesignSize(designSize);

    // A new index, or a new transition for it, plays the entrance again; a turned window or
    // a republished page does not.
    const PageTransitionEffect effect =
        page->transitionEffect.value_or(m_services.projects.programSettings()->pageTransitionEffect);
    // The entrance record outlives the scene: a page rebuilt at the same index with the same
    // effect, such as after a new page id, shows without an entrance.
    if (index != m_entranceIndex || effect != m_entranceEffect) {
        m_entranceIndex = index;
        m_entranceEffect = effect;
        // The entrance on a kept scene is deleted before the new one is made, so only one drives
        // the page item.
        delete m_entrance;
        m_entrance = new PageEntrance(*m_page->pageItem(), designSize, effect, clock(), m_page);
    } else if (m_entrance) {
        m_entrance->setPageSize(designSize);
    }
}

void PresentationShellPage::dropPage()
{
    if (!m_page)
        return;
    m_viewport->setScene(nullptr);
    // A tap inside the scene may be what replaces it: it goes once that tap is handled.
    m_page->deleteLater();
    m_page = nullptr;
    m_entrance = nullptr; // a child of the scene
    // Resetting the index makes the next showPage build a new scene, even for the same index.
    m_shownIndex = -1;
}

void PresentationShellPage::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    m_route->setCurrent(shown);
    // With no page only the route presence changes; the next page built reads m_shown for its
    // current flag.
    if (m_page)
        m_page->setCurrent(shown);
}

void PresentationShellPage::updateWelcome()
{
    const ProjectPtr program = m_services.projects.project();
    // The card shows only for a program of exactly one page with no components; two pages, or one
    // with content, hide it.
    const bool welcome = program && program->pages.size() == 1 && program->pages.front()->components.empty();
    if (welcome) {
        m_welcome->placeIn(rect());
        m_welcome->show();
        m_welcome->raise();
    } else {
        m_welcome->hide();
    }
    // Raised last so the welcome card never covers the entering dialog.
    if (m_entering)
        m_entering->raise();
}

void PresentationShellPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize can turn the orientation, and refresh recomputes the design size from it.
    guarded("resize", [this] { refresh(); });
}

void PresentationShellPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show starts presentation; showing again after a hide does not restart it.
    if (m_started)
        return;
    m_started = true;
    // After the first frame, while the shell is still there.
    QPointer<PresentationShellPage> self(this);
    // Queued so enterPresentation runs after this show event returns; the QPointer drops the call
    // if the shell is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                guarded("start", [&] { self->m_services.presentation.enterPresentation(); });
        },
        Qt::QueuedConnection);
}

// ---- Actions ----

void PresentationShellPage::handleButtonAction(const ButtonActionModel &action)
{
    // The whole run is guarded below as well, so a failure in the controller's action is contained
    // apart from the sound's.
    auto run = withTouchFeedback(
        [this](const ButtonActionModel &a) { m_services.presentation.handleButtonAction(a); },
        [this] {
            // The sound never holds up or stops the action.
            guarded("feedback", [this] {
                // An injected playFeedback replaces the default sound.
                if (m_services.playFeedback)
                    m_services.playFeedback();
                else
                    FeedbackSound::play();
            });
        });
    guarded("button action", [&] { run(action); });
}

// ---- Editor entry ----

void PresentationShellPage::openEditor()
{
    if (m_entryRunning)
        return;
    // The flag stays set from here until finishEditorEntry, across the prompt, the dialog and the
    // delay.
    m_entryRunning = true;
    QPointer<PresentationShellPage> self(this);
    bool allowed = true;
    // With no password set, allowed stays true and no prompt opens.
    guarded("password", [&] {
        if (m_services.settings.hasPassword())
            allowed = promptEditPassword();
    });
    if (!self)
        return; // the shell went while the prompt was open
    // A cancelled or wrong password clears the flag so a later hold or button can try again.
    if (!allowed) {
        m_entryRunning = false;
        return;
    }
    m_entering = new EnteringEditorDialog(this);
    m_entering->show();
    m_entering->raise();
    m_entering->setFocus();
    // After kEditorEntryDelayMs, 120 ms, the timer calls continueEditorEntry.
    m_entryDelay->start();
}

bool PresentationShellPage::promptEditPassword()
{
    TextInputDialog::Params params;
    params.title = QStringLiteral("进入编辑模式");
    params.label = QStringLiteral("请输入密码");
    params.obscureText = true;
    // The shell may go while the prompt is open: nothing of it is used afterwards.
    std::function<std::optional<QString>(QWidget *, TextInputDialog::Params)> prompt = m_services.promptText;
    // The injected prompt wins; otherwise the standard text dialog asks.
    if (!prompt)
        prompt = &TextInputDialog::prompt;
    SettingsController &settings = m_services.settings;
    QPointer<PresentationShellPage> self(this);
    const std::optional<QString> entered = prompt(this, std::move(params));
    // Cancelling returns false without the error toast; a shell destroyed during the prompt also
    // returns false.
    if (!entered || !self)
        return false;
    if (settings.verifyPassword(*entered))
        return true;
    AppToast::showError(QStringLiteral("密码错误：请输入正确的编辑密码"));
    return false;
}

void PresentationShellPage::continueEditorEntry()
{
    // Navigation is guarded on its own so finishEditorEntry always runs, clearing the flag and the
    // dialog even when no route exists or the push throws.
    guarded("navigation", [this] { navigateToEditor(); });
    finishEditorEntry();
}

void PresentationShellPage::navigateToEditor()
{
    const QString &editor = m_services.editorRoute;
    // Both navigator callbacks are needed; without either the entry only logs and ends.
    if (!m_services.currentRoute || !m_services.pushRoute) {
        debugPrint(QStringLiteral("PresentationShellPage: 没有可用的路由，无法进入编辑模式"));
        return;
    }
    // Already on the editor route: no second push.
    if (m_services.currentRoute() == editor)
        return;
    m_services.pushRoute(editor);
}

void PresentationShellPage::finishEditorEntry()
{
    m_entryRunning = false;
    if (m_entering) {
        m_entering->hide();
        // Hidden at once, deleted on a later turn of the event loop.
        m_entering->deleteLater();
        m_entering = nullptr;
    }
}

} // namespace orv
