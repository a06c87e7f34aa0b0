/*
 * Tests reading and writing AppSettings: the defaults an empty object gives, and an exact text
 * round trip of a full record. It also covers number clamps and enumeration fallbacks, strict
 * typing of the three optional texts, the schedule rule list reader, and copyWith and
 * withoutDeviceKeys. Several checks compare dump() text, so the written key order is part of what
 * is tested.
 */
#include "component_model_checks.h"
#include "models/errors/app_exception.h"
#include "models/settings/app_settings.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace orv;

namespace {

using test::keysOf;

TEST(AppSettings, EmptyObjectReadsDefaultsAndWritesEveryKeyButOptionalTexts)
{
    // Reading an empty object must equal a default-constructed AppSettings. The write leaves out
    // passwordHash, currentProgramId and storagePath, which stay unset.
    const AppSettings s = AppSettings::fromJson(Json::object());
    EXPECT_EQ(s, AppSettings());
    const Json out = s.toJson();
    const std::vector<std::string> expected = {
        "theme", "idleReturnEnabled", "idleReturnTimeoutMinutes", "idleReturnTarget",
        "screensaverIntervalSeconds", "screensaverSources", "screensaverFit", "launchAtStartup",
        "scheduledShutdownEnabled", "scheduledShutdownMinutes", "backgroundMusicEnabled",
        "backgroundMusicSources", "musicPlayMode", "musicVolume", "editorShowGrid",
        "autoRotateEnabled", "scheduleRules", "touchFeedbackEnabled", "touchFeedbackSound",
        "pageTransitionEffect", "autoRotateIntervalSeconds", "scheduleEnabled"};
    EXPECT_EQ(keysOf(out), expected);
    EXPECT_EQ(out.dump(),
              R"({"theme":"dark","idleReturnEnabled":false,"idleReturnTimeoutMinutes":1,)"
              R"("idleReturnTarget":"home","screensaverIntervalSeconds":5,"screensaverSources":[],)"
              R"("screensaverFit":"cover","launchAtStartup":true,"scheduledShutdownEnabled":false,)"
              R"("scheduledShutdownMinutes":30,"backgroundMusicEnabled":false,)"
              R"("backgroundMusicSources":[],"musicPlayMode":"loop","musicVolume":0.5,)"
              R"("editorShowGrid":true,"autoRotateEnabled":false,"scheduleRules":[],)"
              R"("touchFeedbackEnabled":true,"touchFeedbackSound":"click",)"
              R"("pageTransitionEffect":"fade","autoRotateIntervalSeconds":0,)"
              R"("scheduleEnabled":true})");
}

TEST(AppSettings, FullRecordRoundTripsInKeyOrder)
{
    // Every key is present, including the optional texts. Values such as -4, -3 and a volume of
    // 2.0 must survive unchanged for the written text to equal the input, so these fields are not
    // clamped on read. The empty storagePath stays present as an empty string.
    const std::string text =
        R"({"theme":"system","passwordHash":"ab12","idleReturnEnabled":true,)"
        R"("idleReturnTimeoutMinutes":-4,"idleReturnTarget":"screensaver",)"
        R"("screensaverIntervalSeconds":-3,"screensaverSources":["a.png","http://x/b.jpg"],)"
        R"("screensaverFit":"contain","launchAtStartup":false,"scheduledShutdownEnabled":true,)"
        R"("scheduledShutdownMinutes":90,"backgroundMusicEnabled":true,)"
        R"("backgroundMusicSources":["m.mp3"],"musicPlayMode":"shuffle","musicVolume":2.0,)"
        R"("editorShowGrid":false,"autoRotateEnabled":true,"scheduleRules":[{"enabled":false,)"
        R"("startMinutes":0,"endMinutes":1439,"weekdays":96,"targetPageId":"p2"}],)"
        R"("touchFeedbackEnabled":false,"touchFeedbackSound":"chime",)"
        R"("pageTransitionEffect":"none","currentProgramId":"prog","storagePath":"",)"
        R"("autoRotateIntervalSeconds":3600,"scheduleEnabled":false})";
    const AppSettings s = AppSettings::fromJson(Json::parse(text));
    EXPECT_EQ(s.toJson().dump(), text);
    EXPECT_EQ(s.musicVolume, 2.0);
    EXPECT_EQ(s.storagePath, QString());
}

// autoRotateIntervalSeconds clamps to 0..3600 and truncates a fraction, so 12.9 gives 12; a text
// value falls back to the default 0.
TEST(AppSettings, NumberReadingAndEnumFallbacks)
{
    const struct
    {
        const char *json;
        int rotate;
    } cases[] = {
        {R"({"autoRotateIntervalSeconds":5000})", 3600},
        {R"({"autoRotateIntervalSeconds":-5})", 0},
        {R"({"autoRotateIntervalSeconds":12.9})", 12},
        {R"({"autoRotateIntervalSeconds":"30"})", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AppSettings::fromJson(Json::parse(c.json)).autoRotateIntervalSeconds, c.rotate)
            << c.json;
    // Enumeration names must match exactly, so "LIGHT" and " pop" fall back to dark and click. An
    // idle timeout of 0 and a screensaver interval of -3 are kept. launchAtStartup is true for the
    // number 1, which is also its default.
    const auto s = AppSettings::fromJson(Json::parse(
        R"({"theme":"LIGHT","idleReturnTimeoutMinutes":0,"screensaverIntervalSeconds":-3,)"
        R"("musicVolume":2,"touchFeedbackSound":" pop","launchAtStartup":1})"));
    EXPECT_EQ(s.themePreference, AppThemePreference::dark);
    EXPECT_EQ(s.idleReturnTimeoutMinutes, 0);
    EXPECT_EQ(s.screensaverIntervalSeconds, -3);
    EXPECT_EQ(s.musicVolume, 2.0);
    EXPECT_EQ(s.touchFeedbackSound, FeedbackSoundType::click);
    EXPECT_TRUE(s.launchAtStartup);
    // Integers stay integers and reals keep their fraction when written.
    EXPECT_EQ(s.toJson()["musicVolume"].dump(), "2.0");
}

TEST(AppSettings, OptionalTextsTakeTextOrNullOnly)
{
    // An empty passwordHash stays present and is written second, right after theme, while null
    // leaves currentProgramId unset.
    const auto s = AppSettings::fromJson(
        Json::parse(R"({"passwordHash":"","currentProgramId":null,"storagePath":"D:/x"})"));
    EXPECT_EQ(s.passwordHash, QString());
    EXPECT_FALSE(s.currentProgramId);
    EXPECT_EQ(s.storagePath, QStringLiteral("D:/x"));
    EXPECT_EQ(keysOf(s.toJson())[1], "passwordHash");

    // Any other kind of value for these keys makes the whole read throw JsonDataException with the
    // fixed message below, rather than falling back.
    for (const char *bad : {R"({"passwordHash":5})", R"({"currentProgramId":true})",
                            R"({"storagePath":["a"]})", R"({"passwordHash":{}})"}) {
        try {
            AppSettings::fromJson(Json::parse(bad));
            ADD_FAILURE() << "read should fail: " << bad;
        } catch (const JsonDataException &e) {
            EXPECT_STREQ(e.what(), "JsonDataException: 设置数据结构无效");
        }
    }
}

TEST(AppSettings, ScheduleRuleListAndClamps)
{
    // A scheduleRules value that is not a list yields no rules.
    EXPECT_TRUE(AppSettings::fromJson(Json::parse(R"({"scheduleRules":{}})")).scheduleRules.empty());
    // Items that are not objects ("x" and null) are dropped, and the empty object becomes a
    // default rule. Minutes clamp to 0..1439, so 1440 gives 1439 and -1 gives 0, and weekdays 2.5
    // truncates to 2.
    const auto rules = jsonScheduleRuleList(
        Json::parse(R"([{"startMinutes":1440,"endMinutes":-1,"weekdays":2.5},"x",null,{}])"));
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].startMinutes, 1439);
    EXPECT_EQ(rules[0].endMinutes, 0);
    EXPECT_EQ(rules[0].weekdays, 2);
    EXPECT_EQ(rules[1], ScheduleRule());
    // A default rule is enabled, runs from minute 540 to 1080, has weekdays 0 and an empty target.
    EXPECT_EQ(rules[1].toJson().dump(),
              R"({"enabled":true,"startMinutes":540,"endMinutes":1080,"weekdays":0,"targetPageId":""})");
}

TEST(AppSettings, CopyWithRules)
{
    AppSettings base;
    base.passwordHash = QStringLiteral("old");
    base.storagePath = QStringLiteral("E:/root");
    base.currentProgramId = QStringLiteral("p1");
    base.scheduledShutdownMinutes = 45;

    // A clear flag wins over a new value given in the same call, so both passwordHash and
    // storagePath end up unset; fields not named keep their values.
    const auto cleared = base.copyWith(
        {.passwordHash = QStringLiteral("new"), .clearPassword = true,
         .storagePath = QStringLiteral("F:/"), .clearStoragePath = true});
    EXPECT_FALSE(cleared.passwordHash);
    EXPECT_FALSE(cleared.storagePath);
    EXPECT_EQ(cleared.currentProgramId, QStringLiteral("p1"));

    const auto changed = base.copyWith({.idleReturnTimeoutMinutes = 9999,
                                        .currentProgramId = QStringLiteral("p2"),
                                        .autoRotateIntervalSeconds = 99999});
    EXPECT_EQ(changed.idleReturnTimeoutMinutes, 9999); // no clamps in copies
    EXPECT_EQ(changed.autoRotateIntervalSeconds, 99999);
    EXPECT_EQ(changed.currentProgramId, QStringLiteral("p2"));
    EXPECT_EQ(changed.passwordHash, QStringLiteral("old"));
    EXPECT_EQ(changed.scheduledShutdownMinutes, 45);

    // withoutDeviceKeys unsets passwordHash, currentProgramId and storagePath and keeps the rest,
    // so its written keys match those of a default AppSettings.
    const auto forProgram = base.withoutDeviceKeys();
    EXPECT_FALSE(forProgram.passwordHash);
    EXPECT_FALSE(forProgram.currentProgramId);
    EXPECT_FALSE(forProgram.storagePath);
    EXPECT_EQ(forProgram.scheduledShutdownMinutes, 45);
    EXPECT_EQ(keysOf(forProgram.toJson()), keysOf(AppSettings().toJson()));
}

} // namespace
