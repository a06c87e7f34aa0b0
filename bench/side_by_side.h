#pragma once

// Timing of our own step beside command-line tools in each benchmark iteration.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace orv::bench {

// A file of random bytes, so that nothing along the way can compress or skip it.
inline void writeRandomFile(const QString &path, qint64 bytes)
{
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (qint64 written = 0; written < bytes; written += chunk.size()) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(chunk.data()),
                                              chunk.size() / 4);
        out.write(chunk);
    }
}

// The times of named steps over the iterations: their sums and each step's best run,
// which a busy machine disturbs least. Every step starts with no dirty pages left by the
// one before (the sync is not timed).
class SideBySide
{
public:
    template <class Fn>
    void time(const std::string &step, Fn &&fn)
    {
        ::sync();
        const auto start = std::chrono::steady_clock::now();
        fn();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        Times &times = m_steps[step];
        times.sum += ms;
        times.best = std::min(times.best, ms);
    }

    void runTool(const std::string &step, const QString &program, const QStringList &arguments,
                 const QString &workingDirectory = {})
    {
        time(step, [&] {
            QProcess process;
            process.setWorkingDirectory(workingDirectory);
            process.start(program, arguments);
            process.waitForFinished(-1);
        });
    }

    // <step>_ms, the mean of every step; "ratio": ours against the slowest of the tools by
    // their means, "best_ratio" the same by their best runs.
    void report(benchmark::State &state, const std::string &ours,
                const std::vector<std::string> &tools) const
    {
        const double n = static_cast<double>(state.iterations());
        for (const auto &[step, times] : m_steps)
            state.counters[step + "_ms"] = times.sum / n;
        double toolSum = 0, toolBest = 0;
        for (const std::string &tool : tools) {
            toolSum = std::max(toolSum, m_steps.at(tool).sum);
            toolBest = std::max(toolBest, m_steps.at(tool).best);
        }
        state.counters["ratio"] = m_steps.at(ours).sum / toolSum;
        state.counters["best_ratio"] = m_steps.at(ours).best / toolBest;
    }

private:
    struct Times
    {
        double sum = 0;
        double best = 1e300;
    };
    std::map<std::string, Times> m_steps;
};

} // namespace orv::bench
