/*
 * On Unix, runs the work in a forked child and kills it with SIGKILL after a random sleep; on
 * other systems it does nothing.
 */
#include "support/test_helpers.h"

#include <QRandomGenerator>
#include <QThread>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace orv::test {

void runAndKill(const std::function<void()> &work, int maxDelayMs)
{
#ifdef Q_OS_UNIX
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            work();
        } catch (...) {
        }
        ::_exit(0);
    }
    // bounded(n) yields 0 to n-1 microseconds, so the +1 makes maxDelayMs itself reachable: with 2
    // the sleep is 0 to 2000 µs.
    QThread::usleep(QRandomGenerator::global()->bounded(maxDelayMs * 1000 + 1));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
#else
    Q_UNUSED(work);
    Q_UNUSED(maxDelayMs);
#endif
}

} // namespace orv::test
