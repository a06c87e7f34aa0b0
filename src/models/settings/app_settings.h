#pragma once

#include "models/enums/model_enums.h"
#include "models/settings/schedule_rule.h"

#include <memory>

namespace orv {

// The settings' fields, listed once in written order: how AppSettingsChanges may change the
// field, the member, its JSON key, type and default (the default of a missing or unreadable
// value), and optionally a Range that clamps the number when it is read. The list gives the
// record's members, fields() (reading and writing) and AppSettingsChanges with copyWith.
// Change kinds: value (replaced when given), text (an optional text, set when given; it
// cannot be removed), clearPassword / clearStoragePath (a text that a flag of that name
// removes, winning over a value given in the same call), fixed (carried through reading,
// copying and writing only).
#define ORV_APP_SETTINGS_FIELDS(X)                                                              \
    X(value, themePreference, "theme", AppThemePreference, AppThemePreference::dark)            \
    /* Lower-case hex SHA-256 of the edit password; none or empty means no password. */         \
    X(clearPassword, passwordHash, "passwordHash", std::optional<QString>, {})                   \
    X(value, idleReturnEnabled, "idleReturnEnabled", bool, false)                                \
    X(value, idleReturnTimeoutMinutes, "idleReturnTimeoutMinutes", int, 1)                       \
    X(value, idleReturnTarget, "idleReturnTarget", IdleReturnTarget, IdleReturnTarget::home)     \
    X(value, screensaverIntervalSeconds, "screensaverIntervalSeconds", int, 5)                   \
    X(value, screensaverSources, "screensaverSources", QStringList, {})                          \
    X(value, screensaverFit, "screensaverFit", ComponentFit, ComponentFit::cover)                \
    X(value, launchAtStartup, "launchAtStartup", bool, true)                                     \
    X(fixed, scheduledShutdownEnabled, "scheduledShutdownEnabled", bool, false)                  \
    X(fixed, scheduledShutdownMinutes, "scheduledShutdownMinutes", int, 30)                      \
    X(value, backgroundMusicEnabled, "backgroundMusicEnabled", bool, false)                      \
    X(value, backgroundMusicSources, "backgroundMusicSources", QStringList, {})                  \
    X(value, musicPlayMode, "musicPlayMode", MusicPlayMode, MusicPlayMode::loop)                 \
    X(value, musicVolume, "musicVolume", double, 0.5)                                            \
    X(value, editorShowGrid, "editorShowGrid", bool, true)                                       \
    X(value, autoRotateEnabled, "autoRotateEnabled", bool, false)                                \
    X(value, scheduleRules, "scheduleRules", std::vector<ScheduleRule>, {})                      \
    X(value, touchFeedbackEnabled, "touchFeedbackEnabled", bool, true)                           \
    X(value, touchFeedbackSound, "touchFeedbackSound", FeedbackSoundType,                        \
      FeedbackSoundType::click)                                                                  \
    X(value, pageTransitionEffect, "pageTransitionEffect", PageTransitionEffect,                 \
      PageTransitionEffect::fade)                                                                \
    X(text, currentProgramId, "currentProgramId", std::optional<QString>, {})                    \
    X(clearStoragePath, storagePath, "storagePath", std::optional<QString>, {})                  \
    /* 0: each page's own duration. */                                                           \
    X(value, autoRotateIntervalSeconds, "autoRotateIntervalSeconds", int, 0, Range{0, 3600})     \
    X(value, scheduleEnabled, "scheduleEnabled", bool, true)

#define ORV_APP_SETTINGS_MEMBER(kind, name, key, Type, def, ...) Type name = def;
#define ORV_APP_SETTINGS_FIELD(kind, name, key, Type, def, ...) f(key, name __VA_OPT__(, ) __VA_ARGS__);
#define ORV_APP_SETTINGS_CHANGE(kind, name, key, Type, def, ...) ORV_APP_SETTINGS_CHANGE_##kind(name, Type)
#define ORV_APP_SETTINGS_CHANGE_value(name, Type) std::optional<Type> name;
#define ORV_APP_SETTINGS_CHANGE_text(name, Type) Type name;
#define ORV_APP_SETTINGS_CHANGE_clearPassword(name, Type) Type name; bool clearPassword = false;
#define ORV_APP_SETTINGS_CHANGE_clearStoragePath(name, Type) Type name; bool clearStoragePath = false;
#define ORV_APP_SETTINGS_CHANGE_fixed(name, Type)

struct AppSettingsChanges;

// The settings record: the global settings (settings.json) and a program's own
// programSettings.
struct AppSettings
{
    ORV_APP_SETTINGS_FIELDS(ORV_APP_SETTINGS_MEMBER)

    template <class F>
    void fields(F &f)
    {
        ORV_APP_SETTINGS_FIELDS(ORV_APP_SETTINGS_FIELD)
    }

    // Tolerant except for the optional texts (passwordHash, currentProgramId,
    // storagePath): a value that is neither a text nor null makes the whole record
    // unreadable, reported as JsonDataException "设置数据结构无效".
    static AppSettings fromJson(const Json &object);
    // Every key in order; the optional texts only when set.
    Json toJson() const;

    // Given values replace fields, as the change kinds of the list say. No clamps.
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

// A change of some settings fields: the fields that may change, each unset by default.
struct AppSettingsChanges
{
    ORV_APP_SETTINGS_FIELDS(ORV_APP_SETTINGS_CHANGE)
};

} // namespace orv
