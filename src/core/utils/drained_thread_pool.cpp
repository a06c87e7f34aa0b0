/*
 * Keeps a mutex-guarded list of every pool made here and registers one Qt post routine, which
 * clears each pool and waits for its running work when the application object is destroyed.
 */
#include "core/utils/drained_thread_pool.h"

#include <QCoreApplication>
#include <QList>
#include <QMutex>
#include <QThreadPool>

namespace orv {

namespace {

constexpr int kDrainWaitMs = 3000;

QMutex poolsLock;
QList<QThreadPool *> &pools()
{
    static QList<QThreadPool *> all;
    return all;
}

void drainPools()
{
    const QMutexLocker locked(&poolsLock);
    for (QThreadPool *pool : pools()) {
        pool->clear();
        pool->waitForDone(kDrainWaitMs);
    }
}

} // namespace

QThreadPool *newDrainedThreadPool(int maxThreads, int expiryMs)
{
    auto *pool = new QThreadPool;
    pool->setMaxThreadCount(maxThreads);
    pool->setExpiryTimeout(expiryMs);
    const QMutexLocker locked(&poolsLock);
    // Only the first pool registers the routine, so `drainPools` runs once for all pools. Pools
    // are never deleted.
    if (pools().isEmpty())
        qAddPostRoutine(drainPools);
    pools().append(pool);
    return pool;
}

} // namespace orv
