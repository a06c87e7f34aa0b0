#pragma once

#include "app_entry.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace orv {

class ClockSource;
class ClockTimer;
class OrvantaApplication;
class ServiceRegistry;

struct AppStartupOptions
{
    // Where the services live; null takes AppBinding::registry().
    ServiceRegistry *registry = nullptr;
    // Runs the initialisation's time limit; null takes ClockSource::system().
    ClockSource *clock = nullptr;
    int initializationLimitMs = 5000;
    // Handed to the initialisation (AppInitializationOptions::beforeFileWork).
    std::function<void()> beforeFileWork;
    // The plain console line, not the diagnostic print hook; empty writes to stderr.
    std::function<void(const QString &line)> consolePrint;
    // Empty takes AppInitialization::resolvedExecutablePath().
    QString executablePath;
    // Whether Qt's own messages go through debugPrint (process-wide: tests leave it off).
    bool routeQtMessages = true;
};

// The application module's way from its entry to the first screen. start() readies the
// media engine, initialises COM through the plug-in's channel "hostlink" (a failure is
// printed "COM 初始化失败: <error>" and passed over) and starts the start-up initialisation with its time limit, without waiting
// for it: the event loop keeps running. When the initialisation ends or the limit passes
// (printing the failure or the time-out on the console), it installs the log tap, prints
// "==== 应用启动：<executable> ====" as the log's first line, puts the root view into the
// host on "/presentation" with the theme of the settings, and makes the window full screen.
// After a time-out the initialisation goes on and its program replaces the empty one.
class AppStartup : public QObject
{
    Q_OBJECT

public:
    enum class Outcome { pending, completed, failed, timedOut };

    // Lives with the host (its parent).
    AppStartup(const AppLaunchContext &context, AppStartupOptions options = {});
    ~AppStartup() override;

    // False when the context has no host with a layout or no messenger.
    bool start();

    Outcome outcome() const { return m_outcome; }
    // Null until the initialisation has ended or its limit has passed.
    OrvantaApplication *rootView() const;

signals:
    void rootViewShown();

private:
    void initializeCom();
    void settle(Outcome outcome, const QString &error = {});
    void showApplication();
    void prepareWindow();
    void printToConsole(const QString &line) const;

    AppLaunchContext m_context;
    AppStartupOptions m_options;
    ServiceRegistry *m_registry = nullptr;
    std::unique_ptr<ClockTimer> m_limit;
    Outcome m_outcome = Outcome::pending;
    QPointer<OrvantaApplication> m_root;
};

} // namespace orv
