/*
 * Stands between the settings that SettingsService publishes and the editor's typed calls. Reads
 * always go to effectiveSettings. Writes build an AppSettingsChanges holding one group of fields
 * and pass a copyWith of it to the service's update. The constructor records the theme mode
 * derived at start. The service's signal is relayed as settingsChanged on every publish, and as
 * themeModeChanged only when the derived mode differs from the last one seen.
 */
#include "controllers/settings_controller.h"

#include "core/services/settings_service.h"

#include <QCryptographicHash>

#include <algorithm>

namespace orv {

namespace {

ThemeMode themeModeOf(const AppSettings &settings)
{
    // Dark is the fallback: the switch breaks out to dark both for dark and for any value it does
    // not list.
    switch (settings.themePreference) {
    case AppThemePreference::light:
        return ThemeMode::light;
    case AppThemePreference::system:
        return ThemeMode::system;
    case AppThemePreference::dark:
        break;
    }
    return ThemeMode::dark;
}

} // namespace

SettingsController::SettingsController(SettingsService &service, QObject *parent)
    : QObject(parent), m_service(service), m_lastThemeMode(themeModeOf(*service.effectiveSettings()))
{
    // The pointer the service passes is ignored, and the settings are read again from the service.
    connect(&m_service, &SettingsService::settingsChanged, this, [this](const SettingsPtr &) {
        const SettingsPtr current = settings();
        emit settingsChanged(current);
        const ThemeMode mode = themeModeOf(*current);
        // Only a change in the derived mode emits; e.g. light to system emits, while toggling the
        // grid does not.
        if (mode != m_lastThemeMode) {
            m_lastThemeMode = mode;
            emit themeModeChanged(mode);
        }
    });
}

SettingsPtr SettingsController::settings() const
{
    return m_service.effectiveSettings();
}

ThemeMode SettingsController::themeMode() const
{
    return themeModeOf(*settings());
}

bool SettingsController::hasPassword() const
{
    const SettingsPtr current = settings();
    // A hash that is present but empty counts as no password.
    return current->passwordHash && !current->passwordHash->isEmpty();
}

bool SettingsController::verifyPassword(const QString &input) const
{
    const SettingsPtr current = settings();
    // The comparison is exact text equality with hashPassword's output, which is always 64 hex
    // digits, so an empty stored hash never matches.
    return current->passwordHash && *current->passwordHash == hashPassword(input);
}

QString SettingsController::hashPassword(const QString &password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void SettingsController::change(const AppSettingsChanges &changes)
{
    // The copy is made from the settings the service holds when update runs, not from an earlier
    // read, so fields outside the changes keep their newest values.
    m_service.update([&](const AppSettings &current) { return current.copyWith(changes); });
}

void SettingsController::setThemePreference(AppThemePreference preference)
{
    change({.themePreference = preference});
}

void SettingsController::setEditorShowGrid(bool show)
{
    change({.editorShowGrid = show});
}

void SettingsController::setStoragePath(const std::optional<QString> &path)
{
    // When no path is given, storagePath stays unset in the changes and clearStoragePath is
    // raised.
    change({.storagePath = path, .clearStoragePath = !path});
}

void SettingsController::setCurrentProgramId(const QString &programId)
{
    change({.currentProgramId = programId});
}

void SettingsController::setLaunchAtStartup(bool enabled)
{
    change({.launchAtStartup = enabled});
}

void SettingsController::setScreensaver(int intervalSeconds, const QStringList &sources)
{
    change({.screensaverIntervalSeconds = intervalSeconds, .screensaverSources = sources});
}

void SettingsController::setBackgroundMusic(bool enabled, MusicPlayMode playMode,
                                            const QStringList &sources, double volume)
{
    // Only the volume is limited, e.g. 1.5 is stored as 1.0; the interval and lists go through as
    // given.
    change({.backgroundMusicEnabled = enabled,
            .backgroundMusicSources = sources,
            .musicPlayMode = playMode,
            .musicVolume = std::clamp(volume, 0.0, 1.0)});
}

void SettingsController::setPassword(const QString &password)
{
    change({.passwordHash = hashPassword(password)});
}

void SettingsController::clearPassword()
{
    change({.clearPassword = true});
}

} // namespace orv
