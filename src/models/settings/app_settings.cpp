#include "models/settings/app_settings.h"

#include "core/errors/app_exceptions.h"

#include <stdexcept>

namespace orv {

namespace {
template <class T>
void set(T &field, const std::optional<T> &value)
{
    if (value)
        field = *value;
}
} // namespace

AppSettings AppSettings::fromJson(const Json &object)
{
    AppSettings s;
    FieldReader reader(object);
    try {
        s.fields(reader);
    } catch (const std::invalid_argument &) {
        throw JsonDataException(QStringLiteral("设置数据结构无效"), std::current_exception());
    }
    return s;
}

Json AppSettings::toJson() const
{
    Json object = Json::object();
    object.get_ref<Json::object_t &>().reserve(25);
    FieldWriter writer(object);
    const_cast<AppSettings *>(this)->fields(writer);
    return object;
}

AppSettings AppSettings::copyWith(const AppSettingsChanges &c) const
{
    AppSettings s = *this;
    set(s.themePreference, c.themePreference);
    if (c.clearPassword)
        s.passwordHash.reset();
    else if (c.passwordHash)
        s.passwordHash = c.passwordHash;
    set(s.idleReturnEnabled, c.idleReturnEnabled);
    set(s.idleReturnTimeoutMinutes, c.idleReturnTimeoutMinutes);
    set(s.idleReturnTarget, c.idleReturnTarget);
    set(s.screensaverIntervalSeconds, c.screensaverIntervalSeconds);
    set(s.screensaverSources, c.screensaverSources);
    set(s.screensaverFit, c.screensaverFit);
    set(s.launchAtStartup, c.launchAtStartup);
    set(s.backgroundMusicEnabled, c.backgroundMusicEnabled);
    set(s.backgroundMusicSources, c.backgroundMusicSources);
    set(s.musicPlayMode, c.musicPlayMode);
    set(s.musicVolume, c.musicVolume);
    set(s.editorShowGrid, c.editorShowGrid);
    set(s.autoRotateEnabled, c.autoRotateEnabled);
    set(s.scheduleRules, c.scheduleRules);
    set(s.touchFeedbackEnabled, c.touchFeedbackEnabled);
    set(s.touchFeedbackSound, c.touchFeedbackSound);
    set(s.pageTransitionEffect, c.pageTransitionEffect);
    if (c.currentProgramId)
        s.currentProgramId = c.currentProgramId;
    if (c.clearStoragePath)
        s.storagePath.reset();
    else if (c.storagePath)
        s.storagePath = c.storagePath;
    set(s.autoRotateIntervalSeconds, c.autoRotateIntervalSeconds);
    set(s.scheduleEnabled, c.scheduleEnabled);
    return s;
}

AppSettings AppSettings::withoutDeviceKeys() const
{
    AppSettings s = *this;
    s.passwordHash.reset();
    s.currentProgramId.reset();
    s.storagePath.reset();
    return s;
}

SettingsPtr settingsOrDefaults(const SettingsPtr &program, const SettingsPtr &global)
{
    if (program)
        return program;
    if (global)
        return global;
    static const SettingsPtr defaults = std::make_shared<const AppSettings>();
    return defaults;
}

} // namespace orv
