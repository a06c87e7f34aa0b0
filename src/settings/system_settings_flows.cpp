/*
 * Carries out the settings window's system actions over a bundle of services taken from the
 * registry. contextFrom gathers the services and wraps the platform's folder picker and exit. The
 * constructor parents the flows to the view, so they are deleted with it. Storage moves and update
 * checks finish later, each guarded by its own busy flag and announced through busyChanged.
 * Password and exit flows run their dialogs inline and report through toasts.
 */
#include "settings/system_settings_flows.h"

#include "controllers/program_library_controller.h"
#include "controllers/project_controller.h"
#include "controllers/settings_controller.h"
#include "core/material_library/material_library_service.h"
#include "core/repositories/project_repository.h"
#include "core/service_registry.h"
#include "core/services/storage_service.h"
#include "core/debug_print.h"
#include "core/update/upgrade_service.h"
#include "models/errors/app_exception.h"
#include "settings/settings_page_state.h"
#include "settings/upgrade_progress_dialog.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/dialog_parts.h"
#include "widgets/common/text_input_dialog.h"


namespace orv {

std::optional<SystemSettingsFlows::Context> SystemSettingsFlows::contextFrom(
    const ServiceRegistry &registry, std::function<QString()> version)
{
    // Five services are required; the material library service is looked up as well but may be
    // null in the bundle.
    auto *storage = registry.find<StorageService>();
    auto *repository = registry.find<ProjectRepository>();
    auto *projects = registry.find<ProjectController>();
    auto *library = registry.find<ProgramLibraryController>();
    auto *settings = registry.find<SettingsController>();
    if (!storage || !repository || !projects || !library || !settings)
        return std::nullopt;
    StorageRelocation::Services services{*storage, *repository, *projects, *library, *settings,
                                         registry.find<MaterialLibraryService>()};
    // Both lambdas read SettingsPlatform::current() when they run, not when the context is built,
    // so a platform set later is the one used.
    auto pickFolder = [](QWidget *parent) {
        return SettingsPlatform::current().folder(parent, QStringLiteral("选择存储目录"));
    };
    return Context{services, pickFolder, [] { SettingsPlatform::current().exit(); }, std::move(version)};
}

SystemSettingsFlows::SystemSettingsFlows(Context context, QWidget *view)
    : QObject(view), m_context(std::move(context)), m_view(view)
{
}

void SystemSettingsFlows::chooseTheme(AppThemePreference preference)
{
    // A failure is only logged; no notice appears.
    try {
        m_context.services.settings.setThemePreference(preference);
    } catch (...) {
        // The previous theme stays in force and selected.
        debugPrint(QStringLiteral("保存主题失败: ") + describeCurrentException());
    }
}

void SystemSettingsFlows::changeStoragePath()
{
    // The context may lack a picker. With none, or while a move runs, the click does nothing.
    if (m_storageBusy || !m_context.pickFolder)
        return;
    const std::optional<QString> picked = m_context.pickFolder(m_view);
    // A cancelled dialog and a blank choice both do nothing. Otherwise surrounding spaces are
    // dropped, so "  D:/show  " moves to "D:/show".
    if (!picked || picked->trimmed().isEmpty())
        return;
    applyStoragePath(picked->trimmed());
}

void SystemSettingsFlows::applyStoragePath(const QString &path)
{
    moveStorage(path, QStringLiteral("存储路径已更改：") + path,
                QStringLiteral("更改存储路径失败："));
}

void SystemSettingsFlows::resetStoragePath()
{
    // Passes no directory instead of a path, with the reset notices.
    moveStorage(std::nullopt, QStringLiteral("已恢复默认存储路径"), QStringLiteral("恢复失败："));
}

void SystemSettingsFlows::moveStorage(const std::optional<QString> &directory,
                                      const QString &successNotice, const QString &failurePrefix)
{
    // Only one move at a time. The flag is set and announced before the move starts and is cleared
    // only in the completion callback, so the storage buttons stay disabled throughout.
    if (m_storageBusy)
        return;
    m_storageBusy = true;
    emit busyChanged();
    StorageRelocation::moveTo(m_context.services, directory, this,
                              [this, successNotice, failurePrefix](const std::optional<QString> &error) {
        // busyChanged and storageChanged both rerun the storage section's show, which re-enables
        // its buttons and reads the new root. The notice is the failure prefix plus the error
        // text, or the success text when there is no error.
        m_storageBusy = false;
        emit busyChanged();
        emit storageChanged();
        AppToast::show(error ? failurePrefix + *error : successNotice);
    });
}

std::optional<QString> SystemSettingsFlows::validateNewPassword(
    const QString &password, const std::optional<QString> &confirmation)
{
    // Length is checked before the match: "abc" fails as too short even when both fields agree,
    // and "abcd" against "abce" fails as different. A missing confirmation counts as empty, so it
    // never matches a password that passed the length check.
    if (password.size() < 4)
        return QStringLiteral("密码至少需要 4 位");
    if (confirmation.value_or(QString()) != password)
        return QStringLiteral("两次输入的密码不同");
    return std::nullopt;
}

std::optional<QString> SystemSettingsFlows::promptNewPassword()
{
    TextInputDialog::Params params;
    params.title = QStringLiteral("设置编辑密码");
    params.label = QStringLiteral("新密码（至少 4 位）");
    params.secondLabel = QStringLiteral("确认密码");
    params.obscureText = true;
    params.validator = &SystemSettingsFlows::validateNewPassword;
    return TextInputDialog::prompt(m_view, params);
}

bool SystemSettingsFlows::verifyCurrentPassword()
{
    TextInputDialog::Params params;
    params.title = QStringLiteral("验证当前密码");
    params.label = QStringLiteral("当前密码");
    params.obscureText = true;
    const std::optional<QString> entered = TextInputDialog::prompt(m_view, params);
    // Cancelling returns false without a notice; only a wrong entry shows the error.
    if (!entered)
        return false;
    if (m_context.services.settings.verifyPassword(*entered))
        return true;
    AppToast::showError(QStringLiteral("密码错误：当前密码不正确"));
    return false;
}

namespace {

// Saves the password; a failed save leaves the previous one in force, without a notice.
bool storePassword(SettingsController &settings, const std::optional<QString> &password)
{
    try {
        if (password)
            settings.setPassword(*password);
        else
            settings.clearPassword();
        return true;
    } catch (...) {
        debugPrint(QStringLiteral("保存密码失败: ") + describeCurrentException());
        return false;
    }
}

} // namespace

void SystemSettingsFlows::setPassword()
{
    // No check of the current password here; the password section's button calls this only while
    // none is stored.
    const std::optional<QString> password = promptNewPassword();
    if (password && storePassword(m_context.services.settings, password))
        AppToast::show(QStringLiteral("设置成功：进入编辑模式需要输入密码"));
}

void SystemSettingsFlows::changePassword()
{
    // A cancelled or wrong verification stops here, before the new-password dialog opens.
    if (!verifyCurrentPassword())
        return;
    const std::optional<QString> password = promptNewPassword();
    if (password && storePassword(m_context.services.settings, password))
        AppToast::show(QStringLiteral("修改成功：新密码已生效"));
}

void SystemSettingsFlows::clearPassword()
{
    // The store runs only after a successful verification; nullopt clears the password.
    if (verifyCurrentPassword() && storePassword(m_context.services.settings, std::nullopt))
        AppToast::show(QStringLiteral("已清除：编辑模式不再需要密码"));
}

void SystemSettingsFlows::confirmExitApp()
{
    if (askConfirmation(m_view, QStringLiteral("退出软件"), QStringLiteral("确定要退出本软件吗？"),
                        QStringLiteral("取消"), QStringLiteral("退出"))
        && m_context.exitApp) {
        m_context.exitApp();
    }
}

void SystemSettingsFlows::checkUpgrade()
{
    // Skips while a check of its own runs; the flag stays set through any download and install.
    if (m_upgradeBusy)
        return;
    m_upgradeBusy = true;
    emit busyChanged();
    // Without a version callback, the check is sent with an empty version.
    const QString version = m_context.version ? m_context.version() : QString();
    // The answer arrives later. self tells whether the flows, which are deleted with the view,
    // still exist at that point.
    QPointer<SystemSettingsFlows> self(this);
    UpgradeService::checkForUpdate(version, [self](const UpgradeService::CheckResult &result) {
        if (!self)
            return;
        // There are three outcomes. A failure is logged and shown; no address means the version is
        // current; an address installs only while the view is still visible, and otherwise the
        // offer is dropped without a notice.
        if (result.failed()) {
            debugPrint(QStringLiteral("检查更新失败: ") + result.error);
            AppToast::showError(QStringLiteral("检查更新失败：请检查网络后重试"));
        } else if (!result.address) {
            AppToast::show(QStringLiteral("当前已是最新版本"));
        } else if (self->m_view && self->m_view->isVisible()) {
            self->installDownloaded(*result.address);
            // The download dialog runs inside installDownloaded, and the flows can be deleted
            // meanwhile, so check again before touching members.
            if (!self)
                return;
        }
        // Every path on which the flows still exist clears the flag and announces it, including an
        // installer that failed to start.
        self->m_upgradeBusy = false;
        emit self->busyChanged();
    });
}

void SystemSettingsFlows::installDownloaded(const QString &address)
{
    QPointer<SystemSettingsFlows> self(this);
    const std::optional<QString> file = UpgradeProgressDialog::run(m_view, address);
    // The flows or the view may have gone while the dialog ran; then nothing is installed.
    if (!self || !file || !m_view || !m_view->isVisible())
        return;
    // An error text means the installer did not start; the application keeps running.
    if (const std::optional<QString> error = UpgradeService::runSilentInstall(*file)) {
        debugPrint(QStringLiteral("升级安装启动失败: ") + *error);
        AppToast::showError(QStringLiteral("安装包启动失败，请稍后重新检查更新"));
        return;
    }
    if (m_context.exitApp)
        m_context.exitApp();
}

} // namespace orv
