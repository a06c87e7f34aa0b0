/*
 * Holds the settings page's actions and the state they share: the version text, the program
 * library commands, and the running package transfer. SettingsPlatform is one process-wide value
 * whose optional function members replace the file dialogs, the package info lookup and quitting;
 * each method falls back to QFileDialog or QCoreApplication when its member is empty. Program
 * commands prompt or confirm through m_view, then call the library and report the result as a
 * toast. Export and import start a future from ShowPackageService and set m_transferRunning, which
 * refuses a second transfer until the watcher finishes.
 */
#include "settings/settings_page_state.h"

#include "controllers/program_library_controller.h"
#include "controllers/project_controller.h"
#include "controllers/settings_controller.h"
#include "core/debug_print.h"
#include "core/service_registry.h"
#include "core/services/show_package_service.h"
#include "core/time/clock_source.h"
#include "models/errors/app_exception.h"
#include "models/project_model.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/dialog_parts.h"
#include "widgets/common/text_input_dialog.h"
#include "widgets/material_library/material_library_manager_dialog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QTimer>

namespace orv {

namespace {

SettingsPlatform &platform()
{
    // A function-local static, built on first use. setCurrent assigns into it, so every later
    // current() call sees the new value.
    static SettingsPlatform value;
    return value;
}

} // namespace

const SettingsPlatform &SettingsPlatform::current()
{
    return platform();
}

void SettingsPlatform::setCurrent(SettingsPlatform value)
{
    platform() = std::move(value);
}

std::optional<QString> SettingsPlatform::saveFile(QWidget *context, const QString &title, const QString &defaultName,
                                                  const QString &extension) const
{
    if (chooseSaveFile)
        return chooseSaveFile(context, title, defaultName, extension);
    // An empty extension means no filter; "ovshow" becomes the filter "*.ovshow".
    const QString filter = extension.isEmpty() ? QString() : QStringLiteral("*.") + extension;
    const QString path = QFileDialog::getSaveFileName(context, title, defaultName, filter);
    // The dialog returns an empty path when cancelled, which is reported as no choice.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> SettingsPlatform::openFile(QWidget *context, const QString &title,
                                                  const QStringList &extensions) const
{
    if (chooseOpenFile)
        return chooseOpenFile(context, title, extensions);
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    // For the extensions {"ovshow", "zip"} the filter becomes "*.ovshow *.zip".
    const QString path = QFileDialog::getOpenFileName(context, title, QString(), patterns.join(QLatin1Char(' ')));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> SettingsPlatform::folder(QWidget *context, const QString &title) const
{
    if (chooseFolder)
        return chooseFolder(context, title);
    const QString path = QFileDialog::getExistingDirectory(context, title);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

void SettingsPlatform::exit() const
{
    if (exitApp)
        exitApp();
    else
        QCoreApplication::quit();
}

// Parented to the view, so the state is deleted with the page. m_view may be null, and
// openMaterialLibrary checks for that.
SettingsPageState::SettingsPageState(const ServiceRegistry &services, ClockSource *clock, QWidget *view)
    : QObject(view), m_services(services), m_clock(clock), m_view(view)
{
}

ClockSource &SettingsPageState::clock() const
{
    // A null clock falls back to the system clock.
    return m_clock ? *m_clock : ClockSource::system();
}

void SettingsPageState::start()
{
    // The package information arrives on a later turn, as it would from the platform.
    QTimer::singleShot(0, this, [this] { loadVersion(); });
    // Without a library controller there is nothing to reload.
    if (auto *library = m_services.find<ProgramLibraryController>())
        runGuarded(QStringLiteral("刷新节目库失败: "), [library] { library->reload(); });
}

void SettingsPageState::loadVersion()
{
    try {
        const auto &source = SettingsPlatform::current().packageInfo;
        std::optional<SettingsPlatform::PackageInfo> info;
        // A packageInfo override takes precedence. Otherwise a non-empty application version is
        // used. If neither gives a value, nothing changes and no signal is sent.
        if (source) {
            info = source();
        } else if (!QCoreApplication::applicationVersion().isEmpty()) {
            // The fallback keeps the current m_buildNumber, so only the version text changes.
            info = SettingsPlatform::PackageInfo{QCoreApplication::applicationVersion(), m_buildNumber};
        }
        if (!info)
            return;
        m_version = info->version;
        m_buildNumber = info->buildNumber;
        emit versionChanged();
    } catch (...) {
        // The defaults stay.
    }
}

namespace {

// The name typed into a program name prompt, trimmed; none when cancelled or blank.
std::optional<QString> promptProgramName(QWidget *view, const QString &title, const QString &initial)
{
    const std::optional<QString> typed = TextInputDialog::prompt(
        view, {.title = title, .label = QStringLiteral("节目名称"), .initialValue = initial});
    // Blank input counts as a cancel: "  " yields none, while " A " yields "A".
    if (!typed || typed->trimmed().isEmpty())
        return std::nullopt;
    return typed->trimmed();
}

// Runs an action of the program library; a failure becomes the notice prefix + error.
template <class Action>
void reportFailure(const QString &prefix, Action &&action)
{
    try {
        // Any exception becomes a toast. The action's own success toast shows only when the
        // library call returned without throwing.
        action();
    } catch (...) {
        AppToast::show(prefix + describeCurrentException());
    }
}

ProgramLibraryController &libraryOf(const ServiceRegistry &services)
{
    if (auto *library = services.find<ProgramLibraryController>())
        return *library;
    // Throwing turns a missing library into a failure that the surrounding reporter shows, instead
    // of a null dereference.
    throw AppException(QStringLiteral("AppException"), QStringLiteral("节目库未就绪"));
}

// `current` followed by each of `added` that it does not hold yet, in order.
QStringList mergedSources(QStringList current, const QStringList &added)
{
    // current is taken by value and grows as it goes: {a, b} merged with {b, c, c} gives {a, b,
    // c}, so repeats inside added are also dropped.
    for (const QString &source : added) {
        if (!current.contains(source))
            current.append(source);
    }
    return current;
}

} // namespace

void SettingsPageState::createProgram()
{
    const std::optional<QString> name = promptProgramName(m_view, QStringLiteral("新建节目"), QString());
    if (!name)
        return;
    // The lambda runs synchronously, so capturing name by reference is enough.
    reportFailure(QStringLiteral("新建失败："), [&] {
        libraryOf(m_services).createProgram(*name);
        AppToast::show(QStringLiteral("已新建并加载节目：") + *name);
    });
}

void SettingsPageState::loadProgram(const QString &id)
{
    reportFailure(QStringLiteral("加载失败："), [&] {
        const ProjectPtr loaded = libraryOf(m_services).loadProgram(id);
        AppToast::show(QStringLiteral("已加载节目：") + loaded->name);
    });
}

void SettingsPageState::renameProgram(const QString &id, const QString &currentName)
{
    const std::optional<QString> name = promptProgramName(m_view, QStringLiteral("重命名节目"), currentName);
    if (!name)
        return;
    reportFailure(QStringLiteral("重命名失败："), [&] {
        libraryOf(m_services).renameProgram(id, *name);
        AppToast::show(QStringLiteral("已重命名"));
    });
}

void SettingsPageState::deleteProgram(const QString &id, const QString &name)
{
    // Cancelling the confirmation leaves the library untouched.
    if (!askConfirmation(m_view, QStringLiteral("删除节目"),
                         QStringLiteral("确定删除节目\"") + name + QStringLiteral("\"吗？该操作不可恢复。"),
                         QStringLiteral("取消"), QStringLiteral("删除")))
        return;
    runGuarded(QStringLiteral("删除节目失败: "), [&] {
        ProgramLibraryController &library = libraryOf(m_services);
        if (library.deleteProgram(id)) {
            AppToast::show(QStringLiteral("已删除节目"));
        } else {
            // A program whose file is gone leaves the list.
            library.reload();
            AppToast::show(QStringLiteral("删除失败：至少保留一个节目"));
        }
    });
}

void SettingsPageState::exportShow()
{
    // A second export or import is refused while one is running.
    if (m_transferRunning)
        return;
    const QString defaultName = defaultPackageName(clock().now());
    const std::optional<QString> target =
        SettingsPlatform::current().saveFile(m_view, QStringLiteral("导出节目"), defaultName, QStringLiteral("ovshow"));
    if (!target)
        return;
    // Nothing is exported, and no message is shown, when no program is loaded.
    auto *projects = m_services.find<ProjectController>();
    const ProjectPtr program = projects ? projects->project() : nullptr;
    if (!program)
        return;
    // Failures while starting, whether from missing services or from exportProject itself, produce
    // a toast and never set the running flag.
    QFuture<ShowPackageExportResult> future;
    try {
        auto *packages = m_services.find<ShowPackageService>();
        auto *settings = m_services.find<SettingsController>();
        if (!packages || !settings)
            throw AppException(QStringLiteral("AppException"), QStringLiteral("节目包服务未就绪"));
        future = packages->exportProject(program, *target, *settings->settings());
    } catch (...) {
        AppToast::show(QStringLiteral("导出失败：") + describeCurrentException());
        return;
    }
    // The export finishes in the service also when the window closes meanwhile.
    auto *watcher = new QFutureWatcher<ShowPackageExportResult>();
    // Set only after the future exists, so a failed start never leaves the buttons disabled.
    setTransferRunning(true);
    connect(watcher, &QFutureWatcherBase::progressValueChanged, this, &SettingsPageState::transferProgress);
    // The watcher is the context and the state is held through a QPointer, so the result is still
    // reported after the page is gone, and the flag is cleared only if the state still exists.
    connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, self = QPointer<SettingsPageState>(this)] {
        // deleteLater frees the watcher only after this slot returns, so the result() call below
        // still works.
        watcher->deleteLater();
        try {
            // result() rethrows an exception stored in the future, which the catch turns into a
            // failure toast.
            const ShowPackageExportResult result = watcher->result();
            // leftOut lists referenced files that the package does not include; the paths go to
            // the debug log and only their count is shown.
            if (result.leftOut.isEmpty()) {
                AppToast::show(QStringLiteral("导出成功：节目包已保存，可复制到其他设备导入"));
            } else {
                debugPrint(QStringLiteral("---- 节目包未包含的引用文件："));
                for (const QString &path : result.leftOut)
                    debugPrint(QStringLiteral("---- ") + path);
                AppToast::show(QStringLiteral("导出完成：有 ") + QString::number(result.leftOut.size())
                               + QStringLiteral(" 个引用文件缺失，未包含在节目包中"));
            }
        } catch (...) {
            AppToast::show(QStringLiteral("导出失败：") + describeCurrentException());
        }
        if (self)
            self->setTransferRunning(false);
    });
    watcher->setFuture(future);
}

void SettingsPageState::importShow()
{
    if (m_transferRunning)
        return;
    const std::optional<QString> package = SettingsPlatform::current().openFile(
        m_view, QStringLiteral("导入节目"), {QStringLiteral("ovshow"), QStringLiteral("zip")});
    if (!package)
        return;
    QFuture<ShowPackageImportResult> future;
    try {
        auto *packages = m_services.find<ShowPackageService>();
        if (!packages)
            throw AppException(QStringLiteral("AppException"), QStringLiteral("节目包服务未就绪"));
        future = packages->importProject(*package);
    } catch (...) {
        AppToast::show(QStringLiteral("导入失败：") + describeCurrentException());
        return;
    }
    auto *watcher = new QFutureWatcher<ShowPackageImportResult>();
    setTransferRunning(true);
    connect(watcher, &QFutureWatcherBase::progressValueChanged, this, &SettingsPageState::transferProgress);
    // The services live until exit; the steps after the unpacking run also when the window
    // has closed meanwhile.
    const ServiceRegistry *services = &m_services;
    // The services are captured by pointer rather than through the state, so these steps do not
    // depend on the page.
    connect(watcher, &QFutureWatcherBase::finished, watcher,
            [watcher, services, self = QPointer<SettingsPageState>(this)] {
                watcher->deleteLater();
                try {
                    const ShowPackageImportResult result = watcher->result();
                    // Each step throws on failure, so a failure skips the settings merges and the
                    // success toast.
                    libraryOf(*services).importProject(*result.project);
                    auto *settings = services->find<SettingsController>();
                    if (!settings)
                        throw AppException(QStringLiteral("AppException"), QStringLiteral("设置服务未就绪"));
                    // The source lists are merged from the snapshot taken before the music change.
                    const SettingsPtr before = settings->settings();
                    settings->setBackgroundMusic(before->backgroundMusicEnabled, before->musicPlayMode,
                                                 mergedSources(before->backgroundMusicSources, result.musicSources),
                                                 before->musicVolume);
                    // The screensaver starts from the settings the music change published.
                    const SettingsPtr afterMusic = settings->settings();
                    // The interval comes from the settings published after the music change; the
                    // sources come from before the change plus the package's screensaver sources.
                    settings->setScreensaver(
                        afterMusic->screensaverIntervalSeconds,
                        mergedSources(before->screensaverSources, result.screensaverSources));
                    AppToast::show(QStringLiteral("导入成功：已加入节目库并切换加载"));
                } catch (...) {
                    AppToast::show(QStringLiteral("导入失败：") + describeCurrentException());
                }
                if (self)
                    self->setTransferRunning(false);
            });
    watcher->setFuture(future);
}

QString SettingsPageState::defaultPackageName(const QDateTime &now)
{
    // At 2026-03-01 09:05:07 this gives "节目2026-03-01_09-05-07.ovshow".
    return QStringLiteral("节目") + QString::number(now.date().year()) + now.toString(QStringLiteral("-MM-dd_HH-mm-ss"))
           + QStringLiteral(".ovshow");
}

void SettingsPageState::openMaterialLibrary()
{
    // The material library manager opens above the settings window.
    if (m_view)
        showMaterialLibraryManager(m_view);
}

void SettingsPageState::setTransferRunning(bool running)
{
    // No signal is sent when the value is unchanged, so the buttons and the bar react only to real
    // changes.
    if (m_transferRunning == running)
        return;
    m_transferRunning = running;
    emit transferRunningChanged(running);
}

} // namespace orv
