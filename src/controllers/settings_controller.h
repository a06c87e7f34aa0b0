#pragma once

#include "core/ui/theme_mode.h"
#include "models/settings/app_settings.h"

#include <QObject>

namespace orv {

class SettingsService;

// The typed front of the global settings. It keeps no state of its own: reads give the
// settings that SettingsService publishes (the built-in defaults while none are), and every
// setter copies the newest settings with one group of fields replaced and saves the copy.
// A setter returns once the file is written and the value published, and throws what the
// save throws (the published settings then stay as they were).
class SettingsController : public QObject
{
    Q_OBJECT

public:
    explicit SettingsController(SettingsService &service, QObject *parent = nullptr);

    // The effective settings; never null.
    SettingsPtr settings() const;
    ThemeMode themeMode() const;
    bool hasPassword() const;
    // False when no password is set; otherwise whether the input hashes to the stored hash.
    bool verifyPassword(const QString &input) const;
    // Lower-case hexadecimal SHA-256 of the text's UTF-8 bytes.
    static QString hashPassword(const QString &password);

    void setThemePreference(AppThemePreference preference);
    void setEditorShowGrid(bool show);
    // A path sets "storagePath"; none removes it.
    void setStoragePath(const std::optional<QString> &path);
    void setCurrentProgramId(const QString &programId);
    // Only the setting: registering the start with the session is the platform's part.
    void setLaunchAtStartup(bool enabled);
    void setScreensaver(int intervalSeconds, const QStringList &sources);
    // The volume is limited to 0..1.
    void setBackgroundMusic(bool enabled, MusicPlayMode playMode, const QStringList &sources,
                            double volume);
    // Stores the hash of the password as given (no trimming, no rules).
    void setPassword(const QString &password);
    void clearPassword();

signals:
    // The new effective settings, whenever the service publishes.
    void settingsChanged(orv::SettingsPtr settings);
    void themeModeChanged(orv::ThemeMode mode);

private:
    void change(const AppSettingsChanges &changes);

    SettingsService &m_service;
    ThemeMode m_lastThemeMode;
};

} // namespace orv
