/*
 * Tests the settings controller over a settings service that persists to a settings file under a
 * temporary storage root. Setters update the in-memory settings, write the file and emit signals,
 * and tests read the file back to check what was written. Password checks go through the stored
 * hash. The last test shows how a project controller chooses between global settings and a
 * program's own settings and when it tells followers.
 */
#include "controllers/project_controller.h"
#include "controllers/settings_controller.h"
#include "core/services/settings_service.h"
#include "core/services/storage_service.h"
#include "core/services/json_service.h"
#include "support/test_helpers.h"
#include "support/program_builders.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace orv;
using orv::test::failureOf;
using orv::test::readBytes;
using orv::test::writeBytes;

namespace {

// The storage root is initialised in the constructor, but the service is not, so tests that need
// loaded settings call `m_service.initialize()` first.
class SettingsControllerTest : public ::testing::Test
{
protected:
    SettingsControllerTest() { m_storage.initialize(); }

    QString settingsFile() const { return *m_storage.root() + "/settings.json"; }
    Json storedJson() const { return JsonService::decodeMap(QString::fromUtf8(readBytes(settingsFile()))); }

    QTemporaryDir m_dir;
    // Declared after `m_dir` because the lambda reads the temporary directory's path.
    StorageService m_storage{[this] { return m_dir.path(); }};
    SettingsService m_service{m_storage};
    SettingsController m_controller{m_service};
};

TEST_F(SettingsControllerTest, DefaultsBeforeAnythingIsLoaded)
{
    // Before the service loads anything, the controller reports the default settings, dark theme
    // and no password.
    EXPECT_EQ(*m_controller.settings(), AppSettings{});
    EXPECT_EQ(m_controller.themeMode(), ThemeMode::dark);
    EXPECT_FALSE(m_controller.hasPassword());
    for (const QString &input : {QString(), QStringLiteral("1234")})
        EXPECT_FALSE(m_controller.verifyPassword(input));
}

TEST_F(SettingsControllerTest, PasswordHashing)
{
    // The hash is a lowercase hex string, and it is fixed for a given input.
    EXPECT_EQ(SettingsController::hashPassword("1234"),
              "03ac674216f3e15c761ee1a5e255f067953623c8b388b4459e13f978d7c846f4");
    // Over the UTF-8 bytes.
    EXPECT_EQ(SettingsController::hashPassword("编辑密码"),
              "b9bd587305d1f7dc886e9b03a6a769c9744668931d41a22e3b3f0acb375c746c");

    // Loads the settings before the setters below write to the file.
    m_service.initialize();
    // Whitespace is part of the password: " 1234" and "1234" hash differently and do not verify
    // against each other.
    m_controller.setPassword(" 1234");
    EXPECT_TRUE(m_controller.hasPassword());
    EXPECT_TRUE(m_controller.verifyPassword(" 1234"));
    EXPECT_FALSE(m_controller.verifyPassword("1234"));
    EXPECT_EQ(storedJson()["passwordHash"], SettingsController::hashPassword(" 1234").toStdString());

    // Clearing removes the passwordHash key from the file rather than storing an empty value.
    m_controller.clearPassword();
    EXPECT_FALSE(m_controller.hasPassword());
    EXPECT_FALSE(storedJson().contains("passwordHash"));

    // An empty stored hash is no password.
    ASSERT_TRUE(writeBytes(settingsFile(), R"({"passwordHash":""})"));
    m_service.initialize();
    EXPECT_FALSE(m_controller.hasPassword());
    EXPECT_FALSE(m_controller.verifyPassword(""));
}

TEST_F(SettingsControllerTest, SettersReplaceTheirFieldsOnly)
{
    AppSettings start;
    start.scheduledShutdownEnabled = true;
    start.scheduledShutdownMinutes = 90;
    ScheduleRule rule;
    rule.startMinutes = 480;
    rule.targetPageId = QStringLiteral("B");
    start.scheduleRules = {rule};
    start.passwordHash = QStringLiteral("h");
    // The saved start includes schedule rules and a password hash, which the setters must leave
    // untouched.
    m_service.save(start);

    // Volume is clamped to 0..1: 1.7 becomes 1.0 and -0.2 becomes 0.0. Each call replaces the
    // whole list of music sources.
    m_controller.setBackgroundMusic(true, MusicPlayMode::shuffle, {"a.mp3", "b.mp3"}, 1.7);
    EXPECT_EQ(m_controller.settings()->musicVolume, 1.0);
    m_controller.setBackgroundMusic(true, MusicPlayMode::shuffle, {"a.mp3"}, -0.2);
    EXPECT_EQ(m_controller.settings()->musicVolume, 0.0);
    m_controller.setScreensaver(30, {"s.png"});
    m_controller.setEditorShowGrid(false);
    m_controller.setCurrentProgramId("p-1");
    m_controller.setStoragePath(QStringLiteral("/data/别处"));
    EXPECT_EQ(storedJson()["storagePath"], "/data/别处");
    // nullopt removes storagePath from the file, so `expected` has no storage path.
    m_controller.setStoragePath(std::nullopt);
    EXPECT_FALSE(storedJson().contains("storagePath"));

    AppSettings expected = start;
    expected.backgroundMusicEnabled = true;
    expected.musicPlayMode = MusicPlayMode::shuffle;
    expected.backgroundMusicSources = {"a.mp3"};
    expected.musicVolume = 0;
    expected.screensaverIntervalSeconds = 30;
    expected.screensaverSources = {"s.png"};
    expected.editorShowGrid = false;
    expected.currentProgramId = QStringLiteral("p-1");
    EXPECT_EQ(*m_controller.settings(), expected);
    // What the file holds decodes to the same settings that are in memory.
    EXPECT_EQ(AppSettings::fromJson(storedJson()), expected);
}

TEST_F(SettingsControllerTest, ThemeModeFollowsThePreference)
{
    m_service.initialize();
    std::vector<ThemeMode> modes;
    int settingsSignals = 0;
    QObject::connect(&m_controller, &SettingsController::themeModeChanged,
                     [&](ThemeMode mode) { modes.push_back(mode); });
    QObject::connect(&m_controller, &SettingsController::settingsChanged,
                     [&](const SettingsPtr &s) { settingsSignals += s != nullptr; });
    m_controller.setThemePreference(AppThemePreference::system);
    EXPECT_EQ(m_controller.themeMode(), ThemeMode::system);
    m_controller.setThemePreference(AppThemePreference::light);
    m_controller.setThemePreference(AppThemePreference::light);
    EXPECT_EQ(m_controller.themeMode(), ThemeMode::light);
    m_controller.setThemePreference(AppThemePreference::dark);
    // themeModeChanged fires only when the mode changes, so the second "light" adds nothing.
    EXPECT_EQ(modes, (std::vector{ThemeMode::system, ThemeMode::light, ThemeMode::dark}));
    // settingsChanged fires on each of the four calls, the repeated one included.
    EXPECT_EQ(settingsSignals, 4);
}

TEST_F(SettingsControllerTest, FailedSetterKeepsTheSettings)
{
    // This storage is never initialised, so writing fails.
    StorageService unset([this] { return m_dir.path(); });
    SettingsService service(unset);
    SettingsController controller(service);
    EXPECT_EQ(failureOf([&] { controller.setCurrentProgramId("x"); }),
              "StorageNotInitializedException: 存储服务尚未初始化");
    // The failed setter left the in-memory settings at their defaults.
    EXPECT_EQ(*controller.settings(), AppSettings{});
}

TEST_F(SettingsControllerTest, ProgramSettingsPrecedence)
{
    auto program = test::makeProgram("p", {"A"});
    // Without a settings controller, and before the settings are read: the defaults.
    ProjectController alone;
    alone.setProject(program);
    // With no settings controller, or with settings not yet loaded, programSettings gives the
    // defaults.
    EXPECT_EQ(*alone.programSettings(), AppSettings{});
    ProjectController projects(&m_controller);
    projects.setProject(program);
    EXPECT_EQ(*projects.programSettings(), AppSettings{});

    // The services that follow programSettings() hear of a global change while the program
    // has no settings of its own, and only then.
    int followed = 0;
    QObject::connect(&projects, &ProjectController::effectiveSettingsChanged, [&] { ++followed; });
    AppSettings global;
    global.autoRotateEnabled = true;
    m_service.save(global);
    EXPECT_EQ(*projects.programSettings(), global);
    // The program has no settings of its own, so it follows the saved global settings and the
    // signal fires once.
    EXPECT_EQ(followed, 1);

    AppSettings own;
    own.idleReturnEnabled = true;
    ASSERT_TRUE(projects.updateProgramSettings(own));
    EXPECT_EQ(*projects.programSettings(), own);
    global.autoRotateEnabled = false;
    m_service.save(global);
    // Once the program has its own settings, a later global save changes nothing it reports, so no
    // signal fires.
    EXPECT_EQ(followed, 1);
}

} // namespace
