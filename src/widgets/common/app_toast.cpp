/*
 * Keeps one toast at a time in a process-wide state: the host widget, the toast on screen and an
 * optional clock. show and showError queue display() on the application's event loop. display
 * replaces any current toast with a new ToastView over the host and arms a single-shot timer that
 * dismisses it.
 */
#include "widgets/common/app_toast.h"

#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"
#include "widgets/common/toast_view.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace orv {

namespace {

struct ToastState
{
    // QPointers, so a deleted host or toast reads as null instead of dangling.
    QPointer<QWidget> host;
    QPointer<ToastView> current;
    ClockSource *clock = nullptr;
};

ToastState &state()
{
    static ToastState s;
    return s;
}

} // namespace

void AppToast::show(const QString &message)
{
    request(message, false);
}

void AppToast::showError(const QString &message)
{
    request(message, true);
}

void AppToast::request(const QString &message, bool error)
{
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application object there is no event loop to queue on, so the request is dropped.
    if (!app)
        return;
    QMetaObject::invokeMethod(app, [message, error] { display(message, error); },
                              Qt::QueuedConnection);
}

void AppToast::display(const QString &message, bool error)
{
    QWidget *host = state().host;
    if (!host)
        return;
    // The toast on screen is dismissed first, so the new one replaces it at once.
    dismiss();

    auto *view = new ToastView(message, error, host);
    // The host's rectangle is given in global coordinates, mapped from its top-left corner.
    view->placeInside(QRect(host->mapToGlobal(QPoint(0, 0)), host->size()));

    ClockSource &clock = state().clock ? *state().clock : ClockSource::system();
    ClockTimer *timer = clock.createTimer().release();
    // Parented to the view, so the timer is destroyed along with its toast.
    timer->setParent(view);
    timer->setSingleShot(true);
    QObject::connect(timer, &ClockTimer::timeout, view, [view] {
        // A timer whose toast has already been replaced does nothing if it still fires.
        if (state().current == view)
            dismiss();
    });

    state().current = view;
    view->show();
    view->raise();
    timer->start(kDurationMs);
}

void AppToast::dismiss()
{
    ToastView *view = state().current;
    if (!view)
        return;
    state().current = nullptr;
    // The timers are stopped because deleteLater leaves the view and its timers alive until the
    // event loop runs again.
    for (ClockTimer *timer : view->findChildren<ClockTimer *>())
        timer->stop();
    view->hide();
    view->deleteLater();
}

void AppToast::setHost(QWidget *host)
{
    state().host = host;
}

QWidget *AppToast::host()
{
    return state().host;
}

void AppToast::setClock(ClockSource *clock)
{
    state().clock = clock;
}

ToastView *AppToast::current()
{
    return state().current;
}

} // namespace orv
