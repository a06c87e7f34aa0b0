/*
 * Implements the native actions. setLaunchAtStartup sends the enabled flag, the application name
 * and the path over a method channel. It makes sure onDone runs at most once, whether a reply
 * arrives or making the call throws. exitApp hides every visible top-level window, then closes
 * each one. It ends through the given callback or by leaving the event loop, always with code 0.
 */
#include "app/platform_actions.h"

#include "channel/method_channel.h"
#include "core/debug_print.h"

#include <QApplication>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <exception>
#include <memory>
#include <utility>

namespace orv {

void PlatformActions::setLaunchAtStartup(ChannelMessenger &messenger, bool enabled,
                                         const QString &appPath, std::function<void()> onDone)
{
    const QVariantMap arguments{
        {QStringLiteral("enabled"), enabled},
        {QStringLiteral("appName"), QString::fromLatin1(kAppName)},
        {QStringLiteral("appPath"), appPath},
    };
    // Completes once, whether the plug-in answers or the call cannot be made.
    auto done = std::make_shared<std::function<void()>>(std::move(onDone));
    // std::exchange empties the stored callback on the first call, so any later call finds nothing
    // to run.
    auto complete = [done] {
        if (auto callback = std::exchange(*done, {}))
            callback();
    };
    try {
        MethodChannel channel(QString::fromLatin1(kChannel), &messenger);
        channel.invokeMethod(QStringLiteral("setLaunchAtStartup"), arguments,
                             [complete](const MethodReply &reply) {
                                 if (!reply.isSuccess())
                                     debugPrint(QStringLiteral("设置开机自启失败: ") + reply.describe());
                                 complete();
                             });
    } catch (const std::exception &e) {
        debugPrint(QStringLiteral("设置开机自启失败: ") + QString::fromUtf8(e.what()));
        complete();
    }
}

void PlatformActions::exitApp(std::function<void(int exitCode)> endProcess)
{
    try {
        // Every window is hidden before any is closed. The QPointers skip windows that an earlier
        // close has already deleted.
        QList<QPointer<QWidget>> shown;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible()) {
                window->hide();
                shown.append(window);
            }
        }
        for (const QPointer<QWidget> &window : std::as_const(shown)) {
            if (window)
                window->close();
        }
    } catch (const std::exception &e) {
        debugPrint(QStringLiteral("退出应用失败: ") + QString::fromUtf8(e.what()));
    }
    // The exit code is always 0, even after a caught failure.
    if (endProcess)
        endProcess(0);
    else
        QCoreApplication::exit(0);
}

} // namespace orv
