#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace orv {

class ClockSource;
class ServiceRegistry;

// The platform's answers that the settings window asks for: the package information and
// the native file dialogs. Start-up leaves the defaults (the application's version, the
// platform dialogs); tests put their own.
struct SettingsPlatform
{
    struct PackageInfo
    {
        QString version;
        QString buildNumber;
    };
    // The application's version and build number; none (or a throw) keeps the defaults.
    std::function<std::optional<PackageInfo>()> packageInfo;
    // A save dialog: the chosen path as the dialog returns it, none when cancelled. An empty
    // extension means no type filter.
    std::function<std::optional<QString>(QWidget *context, const QString &title, const QString &defaultName,
                                         const QString &extension)>
        chooseSaveFile;
    // An open dialog for one file with the given extensions (lower case, no dot).
    std::function<std::optional<QString>(QWidget *context, const QString &title, const QStringList &extensions)>
        chooseOpenFile;

    // A folder picker: the chosen folder, none when cancelled.
    std::function<std::optional<QString>(QWidget *context, const QString &title)> chooseFolder;
    // Ends the application; start-up puts PlatformActions::exitApp here.
    std::function<void()> exitApp;

    static const SettingsPlatform &current();
    static void setCurrent(SettingsPlatform platform);

    std::optional<QString> saveFile(QWidget *context, const QString &title, const QString &defaultName,
                                    const QString &extension) const;
    std::optional<QString> openFile(QWidget *context, const QString &title, const QStringList &extensions) const;
    std::optional<QString> folder(QWidget *context, const QString &title) const;
    // exitApp, or leaving the event loop when none is set.
    void exit() const;
};

// The state of one open settings window: the version texts and the window's actions, which
// look their services up in the registry at each use. Every action catches its failures and
// reports them as notices.
class SettingsPageState : public QObject
{
    Q_OBJECT
public:
    SettingsPageState(const ServiceRegistry &services, ClockSource *clock, QWidget *view);

    const ServiceRegistry &services() const { return m_services; }
    ClockSource &clock() const;
    QWidget *view() const { return m_view; }

    QString versionText() const { return m_version; }
    QString buildNumberText() const { return m_buildNumber; }

    // Opening the page: the package information without waiting, and a reload of the
    // program library.
    void start();
    void loadVersion();

    // The program content tab.
    void createProgram();
    void loadProgram(const QString &id);
    void renameProgram(const QString &id, const QString &name);
    void deleteProgram(const QString &id, const QString &name);
    void exportShow();
    void importShow();
    // Opens the material library manager above the settings window.
    void openMaterialLibrary();
    // The default name of an exported show package at the given local time.
    static QString defaultPackageName(const QDateTime &now);
    bool isTransferRunning() const { return m_transferRunning; }

    // The appearance and system tabs.

signals:
    void versionChanged();
    // An export or import started or ended.
    void transferRunningChanged(bool running);
    // Progress of the running export or import, 0..1000.
    void transferProgress(int value);

private:
    void setTransferRunning(bool running);

    const ServiceRegistry &m_services;
    ClockSource *m_clock = nullptr;
    QPointer<QWidget> m_view;
    QString m_version = QStringLiteral("1.0.0");
    QString m_buildNumber = QStringLiteral("1");
    bool m_transferRunning = false;

    friend class SettingsPage;
};

} // namespace orv
