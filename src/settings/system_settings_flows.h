#pragma once

#include "controllers/storage_relocation.h"
#include "models/enums/model_enums.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace orv {

class ServiceRegistry;

// The actions behind the appearance and system cards of the settings window: theme,
// storage location, password, exit and the update check. Dialogs open over `view`; notices
// go through AppToast. Every flow catches its failures and turns them into notices.
class SystemSettingsFlows : public QObject
{
    Q_OBJECT
public:
    struct Context
    {
        StorageRelocation::Services services;
        // The native folder picker: the chosen folder, or nothing when cancelled.
        std::function<std::optional<QString>(QWidget *parent)> pickFolder;
        // Ends the application (PlatformActions::exitApp in the running application).
        std::function<void()> exitApp;
        // The running version text, current when asked.
        std::function<QString()> version;
    };

    SystemSettingsFlows(Context context, QWidget *view);

    // The context over the registered services (storage, repository, programs, settings,
    // material library), the platform's folder picker and exit, and the version. None when a
    // service is missing.
    static std::optional<Context> contextFrom(const ServiceRegistry &registry,
                                              std::function<QString()> version);

    void chooseTheme(AppThemePreference preference);

    // Picks a folder and moves the storage root there.
    void changeStoragePath();
    void applyStoragePath(const QString &path);
    void resetStoragePath();
    bool storageMoveRunning() const { return m_storageBusy; }

    // The new password from the two-field dialog, or nothing when cancelled.
    std::optional<QString> promptNewPassword();
    bool verifyCurrentPassword();
    void setPassword();
    void changePassword();
    void clearPassword();

    void confirmExitApp();

    // Asks the update service; downloads, checks and starts an offered installer, then exits.
    // Does nothing while a check or download of its own is running.
    void checkUpgrade();
    bool upgradeRunning() const { return m_upgradeBusy; }

    // The password rule of the new-password dialog: an error text or nothing.
    static std::optional<QString> validateNewPassword(const QString &password,
                                                      const std::optional<QString> &confirmation);

signals:
    // The storage root changed (or a move ended): the storage card shows it again.
    void storageChanged();
    // A storage move or update check started or ended.
    void busyChanged();

private:
    void moveStorage(const std::optional<QString> &directory, const QString &successNotice,
                     const QString &failurePrefix);
    void installDownloaded(const QString &address);

    Context m_context;
    QPointer<QWidget> m_view;
    bool m_storageBusy = false;
    bool m_upgradeBusy = false;
};

} // namespace orv
