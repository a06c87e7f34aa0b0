/*
 * Implements AppSettings by expanding the single field list. Reading and writing share the
 * template fields() with FieldReader or FieldWriter, and copyWith expands one apply statement per
 * field, chosen by its change kind. fromJson turns the std::invalid_argument that reading can
 * raise into JsonDataException, keeping the original as the nested cause.
 */
#include "models/settings/app_settings.h"

#include "models/errors/app_exception.h"

#include <stdexcept>

namespace orv {

namespace {
// Leaves the field unchanged when no value is given.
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
    // fields() is a non-const template shared with reading, so the constness is cast away to call
    // it with the writer.
    const_cast<AppSettings *>(this)->fields(writer);
    return object;
}

// Token pasting picks the apply macro by the field's change kind.
#define ORV_APP_SETTINGS_APPLY(kind, name, key, Type, def, ...) ORV_APP_SETTINGS_APPLY_##kind(name)
#define ORV_APP_SETTINGS_APPLY_value(name) set(s.name, c.name);
#define ORV_APP_SETTINGS_APPLY_text(name) if (c.name) s.name = c.name;
#define ORV_APP_SETTINGS_APPLY_clearPassword(name) \
    if (c.clearPassword) s.name.reset(); else if (c.name) s.name = c.name;
#define ORV_APP_SETTINGS_APPLY_clearStoragePath(name) \
    if (c.clearStoragePath) s.name.reset(); else if (c.name) s.name = c.name;
// Fixed fields expand to nothing, so copyWith never changes them.
#define ORV_APP_SETTINGS_APPLY_fixed(name)

AppSettings AppSettings::copyWith(const AppSettingsChanges &c) const
{
    AppSettings s = *this;
    // Expands to one statement per listed field, in list order.
    ORV_APP_SETTINGS_FIELDS(ORV_APP_SETTINGS_APPLY)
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
    // Built once on first use, so every caller without settings gets the same pointer.
    static const SettingsPtr defaults = std::make_shared<const AppSettings>();
    return defaults;
}

} // namespace orv
