#pragma once

// Shared by the benchmark programs that need a GUI application.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <ctime>

namespace orv::bench {

// CPU seconds the whole process has used (all threads).
inline double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Runs the event loop for `ms` milliseconds, as a shown window would live through them, and
// returns the CPU seconds the process used meanwhile.
inline double cpuSecondsOfEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    const double before = processCpuSeconds();
    loop.exec();
    return processCpuSeconds() - before;
}

// Runs the registered benchmarks inside an application object of type App.
template <class App>
int runInside(int argc, char **argv)
{
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Runs the registered benchmarks inside a QApplication (offscreen unless a platform is set).
inline int runWithApplication(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return runInside<QApplication>(argc, argv);
}

// The same for benchmarks without windows.
inline int runWithCoreApplication(int argc, char **argv)
{
    return runInside<QCoreApplication>(argc, argv);
}

} // namespace orv::bench
