#pragma once

#include "core/enums/model_enums.h"
#include "models/settings/schedule_rule.h"

#include <memory>

namespace orv {

struct AppSettingsChanges;

// The settings record: the global settings (settings.json) and a program's own
// programSettings. Member initialisers are the defaults.
struct AppSettings
{
    AppThemePreference themePreference = AppThemePreference::dark;
    // Lower-case hex SHA-256 of the edit password; none or empty means no password.
    std::optional<QString> passwordHash;
    bool idleReturnEnabled = false;
    int idleReturnTimeoutMinutes = 1;
    IdleReturnTarget idleReturnTarget = IdleReturnTarget::home;
    int screensaverIntervalSeconds = 5;
    QStringList screensaverSources;
    ComponentFit screensaverFit = ComponentFit::cover;
    bool launchAtStartup = true;
    // Carried through reading, copying and writing only.
    bool scheduledShutdownEnabled = false;
    int scheduledShutdownMinutes = 30;
    bool backgroundMusicEnabled = false;
    QStringList backgroundMusicSources;
    MusicPlayMode musicPlayMode = MusicPlayMode::loop;
    double musicVolume = 0.5;
    bool editorShowGrid = true;
    bool autoRotateEnabled = false;
    std::vector<ScheduleRule> scheduleRules;
    bool touchFeedbackEnabled = true;
    FeedbackSoundType touchFeedbackSound = FeedbackSoundType::click;
    PageTransitionEffect pageTransitionEffect = PageTransitionEffect::fade;
    std::optional<QString> currentProgramId;
    std::optional<QString> storagePath;
    int autoRotateIntervalSeconds = 0; // 0: each page's own duration
    bool scheduleEnabled = true;

    template <class F>
    void fields(F &f)
    {
        f("theme", themePreference);
        f("passwordHash", passwordHash);
        f("idleReturnEnabled", idleReturnEnabled);
        f("idleReturnTimeoutMinutes", idleReturnTimeoutMinutes);
        f("idleReturnTarget", idleReturnTarget);
        f("screensaverIntervalSeconds", screensaverIntervalSeconds);
        f("screensaverSources", screensaverSources);
        f("screensaverFit", screensaverFit);
        f("launchAtStartup", launchAtStartup);
        f("scheduledShutdownEnabled", scheduledShutdownEnabled);
        f("scheduledShutdownMinutes", scheduledShutdownMinutes);
        f("backgroundMusicEnabled", backgroundMusicEnabled);
        f("backgroundMusicSources", backgroundMusicSources);
        f("musicPlayMode", musicPlayMode);
        f("musicVolume", musicVolume);
        f("editorShowGrid", editorShowGrid);
        f("autoRotateEnabled", autoRotateEnabled);
        f("scheduleRules", scheduleRules);
        f("touchFeedbackEnabled", touchFeedbackEnabled);
        f("touchFeedbackSound", touchFeedbackSound);
        f("pageTransitionEffect", pageTransitionEffect);
        f("currentProgramId", currentProgramId);
        f("storagePath", storagePath);
        f("autoRotateIntervalSeconds", autoRotateIntervalSeconds, Range{0, 3600});
        f("scheduleEnabled", scheduleEnabled);
    }

    // Tolerant except for the optional texts (passwordHash, currentProgramId,
    // storagePath): a value that is neither a text nor null makes the whole record
    // unreadable, reported as JsonDataException "设置数据结构无效".
    static AppSettings fromJson(const Json &object);
    // Every key in order; the optional texts only when set.
    Json toJson() const;

    // Given values replace fields; clearPassword and clearStoragePath win over a value
    // given in the same call. currentProgramId cannot be removed and the scheduled
    // shutdown fields cannot be changed here. No clamps.
    AppSettings copyWith(const AppSettingsChanges &changes) const;

    // The copy that goes into a program (program library, show packages): without the
    // device-level keys passwordHash, currentProgramId and storagePath.
    AppSettings withoutDeviceKeys() const;

    bool operator==(const AppSettings &) const = default;
};

using SettingsPtr = std::shared_ptr<const AppSettings>;

// The settings in force: the program's own when present, else the global ones, else the
// built-in defaults (one shared value). Never null.
SettingsPtr settingsOrDefaults(const SettingsPtr &program, const SettingsPtr &global = nullptr);

struct AppSettingsChanges
{
    std::optional<AppThemePreference> themePreference;
    std::optional<QString> passwordHash;
    bool clearPassword = false;
    std::optional<bool> idleReturnEnabled;
    std::optional<int> idleReturnTimeoutMinutes;
    std::optional<IdleReturnTarget> idleReturnTarget;
    std::optional<int> screensaverIntervalSeconds;
    std::optional<QStringList> screensaverSources;
    std::optional<ComponentFit> screensaverFit;
    std::optional<bool> launchAtStartup;
    std::optional<bool> backgroundMusicEnabled;
    std::optional<QStringList> backgroundMusicSources;
    std::optional<MusicPlayMode> musicPlayMode;
    std::optional<double> musicVolume;
    std::optional<bool> editorShowGrid;
    std::optional<bool> autoRotateEnabled;
    std::optional<std::vector<ScheduleRule>> scheduleRules;
    std::optional<bool> touchFeedbackEnabled;
    std::optional<FeedbackSoundType> touchFeedbackSound;
    std::optional<PageTransitionEffect> pageTransitionEffect;
    std::optional<QString> currentProgramId;
    std::optional<QString> storagePath;
    bool clearStoragePath = false;
    std::optional<int> autoRotateIntervalSeconds;
    std::optional<bool> scheduleEnabled;
};

} // namespace orv
