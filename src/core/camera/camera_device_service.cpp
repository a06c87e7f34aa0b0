/*
 * Lists camera sources on a one-thread pool, with a cache and a time limit. Callers join a waiting
 * list; the first caller starts a query and later ones share its answer. Each query gets a number,
 * and m_running holds the one still owed an answer. The timer answers it with an empty list, and a
 * result that arrives after that is dropped by number. finishQuery caches the listing and hands it
 * to each waiter whose receiver is still there.
 */
#include "core/camera/camera_device_service.h"

#include "core/camera/camera_query.h"
#include "core/debug_print.h"
#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace orv {

CameraDeviceService::CameraDeviceService(std::unique_ptr<CameraQuery> query, ClockSource &clock, QObject *parent)
    : QObject(parent), m_query(std::move(query)), m_clock(clock), m_limit(clock.createTimer())
{
    // With one thread, at most one platform query runs at a time, even when a timed-out one is
    // still busy and a new one is queued.
    m_pool.setMaxThreadCount(1);
    m_limit->setSingleShot(true);
    m_limit->setInterval(kQueryLimitMs);
    connect(m_limit.get(), &ClockTimer::timeout, this, [this] {
        // On timeout, the running query is finished with an empty listing, and that empty listing
        // is cached as well.
        runGuarded(QStringLiteral("摄像头列表: "), [this] { finishQuery(m_running, {}); });
    });
}

CameraDeviceService::~CameraDeviceService()
{
    m_pool.waitForDone();
}

CameraDeviceService &CameraDeviceService::shared()
{
    // Never destroyed: a query may still run while the process ends.
    static auto *service = new CameraDeviceService(CameraQuery::forPlatform(), ClockSource::system());
    return *service;
}

void CameraDeviceService::listSources(QObject *receiver, Listener done)
{
    // A listing younger than kCacheMs is delivered through the event queue, so done never runs
    // inside listSources.
    if (m_cached && m_clock.elapsedMs() - m_cachedAtMs < kCacheMs) {
        QMetaObject::invokeMethod(
            receiver,
            [done = std::move(done), sources = *m_cached] {
                runGuarded(QStringLiteral("摄像头列表: "), [&] { done(sources); });
            },
            Qt::QueuedConnection);
        return;
    }
    // Waiters added while a query runs share that query's answer.
    m_waiting.append({receiver, std::move(done)});
    if (!m_running)
        startQuery();
}

void CameraDeviceService::startQuery()
{
    // Numbers start at 1, so 0 in m_running means no query is owed an answer.
    const int number = ++m_lastQuery;
    m_running = number;
    m_limit->start();
    auto *watcher = new QFutureWatcher<QStringList>(this);
    connect(watcher, &QFutureWatcher<QStringList>::finished, this, [this, watcher, number] {
        watcher->deleteLater();
        QStringList sources;
        try {
            // If the future throws, sources stays empty.
            sources = watcher->result();
        } catch (...) {
        }
        runGuarded(QStringLiteral("摄像头列表: "), [&] { finishQuery(number, sources); });
    });
    watcher->setFuture(QtConcurrent::run(&m_pool, [query = m_query]() -> QStringList {
        try {
            return query->run();
        } catch (...) {
            return {};
        }
    }));
}

void CameraDeviceService::finishQuery(int number, const QStringList &sources)
{
    // A query that ended after its time limit was already answered with an empty listing.
    if (number == 0 || number != m_running)
        return;
    m_running = 0;
    m_limit->stop();
    m_cached = sources;
    m_cachedAtMs = m_clock.elapsedMs();
    // The list is taken out before the callbacks run, so a callback that calls listSources again
    // starts fresh and gets the new cache.
    const QList<Waiter> waiting = std::exchange(m_waiting, {});
    for (const Waiter &waiter : waiting) {
        if (waiter.receiver)
            runGuarded(QStringLiteral("摄像头列表: "), [&] { waiter.done(*m_cached); });
    }
}

} // namespace orv
