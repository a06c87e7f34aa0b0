#pragma once

#include "core/repositories/asset_records.h"

#include <QObject>

#include <optional>

namespace orv {

class ServiceRegistry;

// The state of the card "资源整理": the last report of unused asset files and whether a scan
// or a clean-up runs. Both run on the thread pool; a result that arrives after the section
// has gone is dropped without a notice.
class AssetCleanupSectionState : public QObject
{
    Q_OBJECT
public:
    explicit AssetCleanupSectionState(const ServiceRegistry &services, QObject *parent = nullptr);

    const std::optional<AssetUsageReport> &report() const { return m_report; }
    bool scanning() const { return m_scanning; }
    bool cleaning() const { return m_cleaning; }

    // 1023 B, 1.5 KB, 3.00 MB.
    static QString formatSize(qint64 bytes);

    // Finds the unused files; `done` runs on the UI thread when the scan has ended (also
    // after a failure).
    void scan(std::function<void()> done = {});
    // Deletes every listed file, then scans again.
    void clean();

signals:
    void changed();

private:
    void setScanning(bool scanning);

    const ServiceRegistry &m_services;
    std::optional<AssetUsageReport> m_report;
    bool m_scanning = false;
    bool m_cleaning = false;
};

} // namespace orv
