/*
 * Runs the unused-asset scan and the deletion on the Qt thread pool and tells the UI about every
 * step through changed. scan gathers its inputs on the UI thread with scanInputOf, runs the
 * repository scan in QtConcurrent, and a QFutureWatcher stores the report or shows a failure
 * toast. clean deletes every path of the current report, then calls scan with a callback that
 * clears m_cleaning, so the cleaning flag stays set until the rescan has ended.
 */
#include "settings/asset_cleanup_section_state.h"

#include "controllers/hooks/editor_session_hook.h"
#include "controllers/program_library_controller.h"
#include "controllers/project_controller.h"
#include "controllers/settings_controller.h"
#include "core/repositories/asset_repository.h"
#include "core/service_registry.h"
#include "models/errors/app_exception.h"
#include "models/project_model.h"
#include "widgets/common/app_toast.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace orv {

namespace {

// Everything the worker needs, moved into its lambda so that no service is looked up off the UI
// thread.
struct ScanInput
{
    AssetRepository *assets = nullptr;
    ProjectPtr program;
    QStringList extraReferences;
    std::vector<ProjectPtr> history;
};

// What the scan needs, read on the UI thread.
ScanInput scanInputOf(const ServiceRegistry &services)
{
    ScanInput input;
    input.assets = services.find<AssetRepository>();
    auto *projects = services.find<ProjectController>();
    input.program = projects ? projects->project() : nullptr;
    // A missing repository or program throws here, and scan() turns that into a failure toast.
    if (!input.assets)
        throw AppException(QStringLiteral("AppException"), QStringLiteral("资源仓库未就绪"));
    if (!input.program)
        throw AppException(QStringLiteral("AppException"), QStringLiteral("当前没有节目"));
    if (auto *settings = services.find<SettingsController>()) {
        const SettingsPtr effective = settings->settings();
        // Background music and screensaver sources count as references on top of the program's
        // own.
        input.extraReferences = effective->backgroundMusicSources + effective->screensaverSources;
    }
    // What an undo or a redo in the open editor can bring back stays referenced.
    if (auto *library = services.find<ProgramLibraryController>()) {
        if (EditorSessionHook *editor = library->editorSessionHook())
            input.history = editor->historyPrograms();
    }
    return input;
}

} // namespace

AssetCleanupSectionState::AssetCleanupSectionState(const ServiceRegistry &services, QObject *parent)
    : QObject(parent), m_services(services)
{
}

QString AssetCleanupSectionState::formatSize(qint64 bytes)
{
    // 1048576 is 1024 × 1024; e.g. 1572864 bytes give "1.50 MB" and 1536 bytes give "1.5 KB".
    if (bytes >= 1048576)
        return QString::number(double(bytes) / 1048576.0, 'f', 2) + QStringLiteral(" MB");
    if (bytes >= 1024)
        return QString::number(double(bytes) / 1024.0, 'f', 1) + QStringLiteral(" KB");
    return QString::number(bytes) + QStringLiteral(" B");
}

void AssetCleanupSectionState::setScanning(bool scanning)
{
    m_scanning = scanning;
    emit changed();
}

void AssetCleanupSectionState::scan(std::function<void()> done)
{
    if (m_scanning)
        return;
    // The old report goes before the scan starts, so neither summary nor list is shown while
    // scanning.
    m_report.reset();
    setScanning(true);
    QFuture<AssetUsageReport> future;
    try {
        ScanInput input = scanInputOf(m_services);
        future = QtConcurrent::run([input = std::move(input)] {
            return input.assets->scanUnusedAssets(input.extraReferences, *input.program, input.history);
        });
    } catch (...) {
        setScanning(false);
        AppToast::show(QStringLiteral("扫描失败：") + describeCurrentException());
        if (done)
            done();
        return;
    }
    auto *watcher = new QFutureWatcher<AssetUsageReport>(this);
    // The watcher is a child of this object and deletes itself once the result has been read.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, done = std::move(done)] {
        watcher->deleteLater();
        try {
            // An exception thrown in the worker is rethrown by result() and handled by the catch
            // below.
            m_report = watcher->result();
        } catch (...) {
            AppToast::show(QStringLiteral("扫描失败：") + describeCurrentException());
        }
        setScanning(false);
        if (done)
            done();
    });
    watcher->setFuture(future);
}

void AssetCleanupSectionState::clean()
{
    // Nothing happens without a report, with an empty one, or while a clean already runs.
    if (!m_report || m_report->unused.empty() || m_cleaning)
        return;
    auto *assets = m_services.find<AssetRepository>();
    if (!assets)
        return;
    QStringList paths;
    for (const UnusedAssetEntry &entry : m_report->unused)
        paths.append(entry.relativePath);
    m_cleaning = true;
    emit changed();
    auto *watcher = new QFutureWatcher<int>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        try {
            const int deleted = watcher->result();
            AppToast::show(QStringLiteral("清理完成：已删除 ") + QString::number(deleted)
                           + QStringLiteral(" 个未使用资源"));
        } catch (...) {
            AppToast::show(QStringLiteral("清理失败：") + describeCurrentException());
            m_cleaning = false;
            emit changed();
            return;
        }
        // A successful deletion is followed by a fresh scan, and m_cleaning stays true until that
        // scan has ended.
        scan([this] {
            m_cleaning = false;
            emit changed();
        });
    });
    // The path list is copied into the worker, and the repository pointer is used from the pool
    // thread.
    watcher->setFuture(QtConcurrent::run([assets, paths] { return assets->deleteUnusedAssets(paths); }));
}

} // namespace orv
