/*
 * Keeps a full-window layer in step with the idle controller's screensaverVisible flag: each rise
 * builds a fresh ScreensaverView sized to the layer and raises the layer, each fall drops the view
 * and queues settle. settle hides the layer only when no pointer button is held; otherwise it
 * installs an application-wide event filter whose release, touch end or touch cancel queues settle
 * again. While shown, the layer swallows presses, moves and wheel events so the routes beneath get
 * none.
 */
#include "app/screensaver_overlay.h"

#include "controllers/idle_controller.h"
#include "controllers/project_controller.h"
#include "presentation/screensaver_view.h"

#include <QGuiApplication>
#include <QResizeEvent>

namespace orv {

ScreensaverOverlay::ScreensaverOverlay(IdleController &idle, ProjectController *projects,
                                       ComponentBuildContext context, ClockSource &clock, QWidget *parent)
    : QWidget(parent), m_idle(idle), m_projects(projects), m_context(std::move(context)), m_clock(clock)
{
    setObjectName(QStringLiteral("screensaverOverlay"));
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
    connect(&idle, &IdleController::screensaverVisibleChanged, this, &ScreensaverOverlay::follow);
    if (m_projects) {
        const auto refresh = [this] {
            if (m_view)
                m_view->refresh();
        };
        // Program and settings changes go to the shown view's refresh; with no view they are
        // ignored.
        connect(m_projects, &ProjectController::projectChanged, this, refresh);
        connect(m_projects, &ProjectController::effectiveSettingsChanged, this, refresh);
    }
    // The signal reports only later changes, so a flag already up when the layer is made is caught
    // up here.
    if (idle.screensaverVisible())
        follow(true);
}

ScreensaverOverlay::~ScreensaverOverlay()
{
    if (m_watchingRelease)
        qApp->removeEventFilter(this);
}

ScreensaverView *ScreensaverOverlay::view() const
{
    return m_view;
}

void ScreensaverOverlay::follow(bool visible)
{
    // Any old view goes first, so a repeated rise still leaves a single view.
    removeView();
    if (!visible) {
        // Queued: the press that ended the screensaver is still on its way to this layer.
        QMetaObject::invokeMethod(this, &ScreensaverOverlay::settle, Qt::QueuedConnection);
        return;
    }
    ScreensaverView::Options options;
    options.onActivity = [this] { m_idle.notifyActivity(); };
    if (m_projects)
        options.settings = [projects = m_projects] { return projects->programSettings(); };
    options.context = m_context;
    options.clock = &m_clock;
    m_view = new ScreensaverView(std::move(options), this);
    m_view->setGeometry(rect());
    m_view->show();
    show();
    raise();
}

void ScreensaverOverlay::removeView()
{
    if (!m_view)
        return;
    // Later: this may run inside the view's own press handler.
    m_view->hide();
    m_view->deleteLater();
    m_view = nullptr;
}

void ScreensaverOverlay::settle()
{
    if (m_idle.screensaverVisible())
        return;
    // A held button means the press that ended the screensaver is still down; hiding now would let
    // its release fall on the page beneath.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        if (!m_watchingRelease) {
            m_watchingRelease = true;
            qApp->installEventFilter(this);
        }
        return;
    }
    if (m_watchingRelease) {
        m_watchingRelease = false;
        qApp->removeEventFilter(this);
    }
    hide();
}

bool ScreensaverOverlay::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        QMetaObject::invokeMethod(this, &ScreensaverOverlay::settle, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// While shown the layer keeps every pointer event from the routes beneath.
bool ScreensaverOverlay::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

void ScreensaverOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_view)
        m_view->setGeometry(rect());
}

} // namespace orv
