/*
 * Counts holds in one process-wide state and turns the count's edges into asynchronous Inhibit and
 * UnInhibit calls on the session bus's screensaver service. The first hold starts an Inhibit
 * unless one is already pending or granted; the last hold to go lifts a granted cookie at once,
 * and a cookie that arrives after every hold has gone is lifted when it arrives. No call blocks:
 * each answer is handled by a watcher that deletes itself after its handler, and a handler that
 * throws is only logged.
 */
#include "core/media/display_keep_awake.h"

#include "core/debug_print.h"
#include "core/errors/app_exceptions.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace orv {

namespace {

const char kService[] = "org.freedesktop.ScreenSaver";
const char kPath[] = "/org/freedesktop/ScreenSaver";

struct InhibitState
{
    // Live Hold objects; the inhibition is wanted exactly while this is above zero.
    int holds = 0;
    // The cookie of the inhibition in force, 0 when none (or none was granted yet).
    uint cookie = 0;
    // An Inhibit call whose answer is still on its way.
    bool requesting = false;
};

InhibitState &state()
{
    // A function-local static, so the state exists on first use whatever the order of static
    // initialisation.
    static InhibitState s;
    return s;
}

void callAsync(const QString &method, const QVariantList &arguments,
               const std::function<void(const QDBusPendingCallWatcher &)> &done)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                          QLatin1String(kService), method);
    message.setArguments(arguments);
    // Parented to the application object, so it is freed with it if no answer ever comes;
    // otherwise it is deleted after its handler runs.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [done](QDBusPendingCallWatcher *call) {
                         try {
                             done(*call);
                         } catch (...) {
                             debugPrint(QStringLiteral("保持屏幕常亮失败: ") + describeCurrentException());
                         }
                         call->deleteLater();
                     });
}

void uninhibit(uint cookie)
{
    callAsync(QStringLiteral("UnInhibit"), {cookie}, [](const QDBusPendingCallWatcher &) {});
}

void inhibit()
{
    InhibitState &s = state();
    // At most one Inhibit is pending or in force at a time; a further first hold during either
    // only adds to the count.
    if (s.requesting || s.cookie)
        return;
    s.requesting = true;
    const QString app = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("orvanta")
                                                                      : QCoreApplication::applicationName();
    callAsync(QStringLiteral("Inhibit"), {app, QStringLiteral("video playback")},
              [](const QDBusPendingCallWatcher &call) {
                  InhibitState &now = state();
                  now.requesting = false;
                  const QDBusPendingReply<uint> reply = call;
                  if (reply.isError())
                      return;
                  // Holds may have dropped to zero and risen again while the answer was on its
                  // way; only the count when it arrives decides whether the cookie is kept.
                  if (now.holds > 0)
                      now.cookie = reply.value();
                  else
                      uninhibit(reply.value()); // every hold went while the answer was on its way
              });
}

} // namespace

DisplayKeepAwake::Hold::Hold()
{
    // Post-increment: only the change from 0 to 1 asks for an inhibition.
    if (state().holds++ == 0)
        inhibit();
}

DisplayKeepAwake::Hold::~Hold()
{
    InhibitState &s = state();
    if (--s.holds > 0)
        return;
    // The cookie is cleared before the call, so a later first hold starts a fresh Inhibit. While
    // an Inhibit is still pending the cookie is 0 here, and its answer handler lifts it instead.
    if (const uint cookie = std::exchange(s.cookie, 0))
        uninhibit(cookie);
}

std::unique_ptr<DisplayKeepAwake::Hold> DisplayKeepAwake::acquire()
{
    return std::make_unique<Hold>();
}

int DisplayKeepAwake::activeHolds()
{
    return state().holds;
}

} // namespace orv
