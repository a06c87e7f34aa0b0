#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

namespace orv {

class CameraQuery;
class ClockSource;
class ClockTimer;

// Lists the capture devices present as player sources, for the camera views. A listing is
// kept for kCacheMs on the monotonic clock (an empty one too); at most one query runs at a
// time, off the UI thread, and every caller that asks meanwhile gets its result. A query
// that has not ended after kQueryLimitMs lists nothing. Never fails towards its callers.
// Runs on the UI thread.
class CameraDeviceService : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kCacheMs = 15000;
    static constexpr int kQueryLimitMs = 10000;

    using Listener = std::function<void(const QStringList &sources)>;

    CameraDeviceService(std::unique_ptr<CameraQuery> query, ClockSource &clock, QObject *parent = nullptr);
    ~CameraDeviceService() override;

    // The process-wide service over the platform's query and the system clock, made on
    // first use and kept until the process ends.
    static CameraDeviceService &shared();

    // Calls `done` later on the UI thread with the listing, unless `receiver` is gone by
    // then.
    void listSources(QObject *receiver, Listener done);

    bool isQuerying() const { return m_running != 0; }

private:
    struct Waiter
    {
        QPointer<QObject> receiver;
        Listener done;
    };

    void startQuery();
    void finishQuery(int number, const QStringList &sources);

    std::shared_ptr<CameraQuery> m_query;
    ClockSource &m_clock;
    std::optional<QStringList> m_cached;
    qint64 m_cachedAtMs = 0;
    // The number of the query running now; 0 when none runs.
    int m_running = 0;
    int m_lastQuery = 0;
    QList<Waiter> m_waiting;
    std::unique_ptr<ClockTimer> m_limit;
    QThreadPool m_pool;
};

} // namespace orv
