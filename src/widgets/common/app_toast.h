#pragma once

#include <QString>

class QWidget;

namespace orv {

class ClockSource;
class ToastView;

// Short notices near the bottom of the screen, two seconds each, above every screen and
// dialog and without taking any input. There is never more than one: a newer toast replaces
// the one on screen at once.
//
// A request runs on the next turn of the event loop, so that it can be raised from inside a
// build, a layout or a handler; when it runs without a host (early in start-up) it is dropped
// without a message.
class AppToast
{
public:
    static constexpr int kDurationMs = 2000;

    static void show(const QString &message);
    static void showError(const QString &message);

    // The window toasts are placed over: the root view sets itself. The toast lives as long
    // as the host at most.
    static void setHost(QWidget *host);
    static QWidget *host();

    // The clock of the hide timer; null restores the system clock. Tests give a FakeClock.
    static void setClock(ClockSource *clock);

    // The toast on screen, or null.
    static ToastView *current();
    // Hides the toast on screen at once.
    static void dismiss();

private:
    static void request(const QString &message, bool error);
    static void display(const QString &message, bool error);
};

} // namespace orv
