/*
 * Tests the application wiring: the order and repeatability of dependency registration, and the
 * asynchronous initialisation against a fresh or prepared storage root. They also cover the
 * launch-at-startup call sent through the recording plug-in channel, material library preparation,
 * and the registry teardown's time limit. StartupFixture supplies the registry, messenger,
 * recorded calls, printed lines and temporary root. The helpers write settings, run initialize up
 * to its finished signal and pick out the setLaunchAtStartup calls.
 */
#include "app/app_binding.h"
#include "app/app_initialization.h"
#include "controllers/idle_controller.h"
#include "controllers/presentation_controller.h"
#include "controllers/program_library_controller.h"
#include "controllers/project_controller.h"
#include "controllers/settings_controller.h"
#include "core/material_library/material_library_service.h"
#include "core/repositories/asset_repository.h"
#include "core/repositories/project_repository.h"
#include "core/services/background_music_service.h"
#include "core/services/file_service.h"
#include "core/services/json_service.h"
#include "core/services/log_service.h"
#include "core/services/media_service.h"
#include "core/services/program_library_service.h"
#include "core/services/settings_service.h"
#include "core/services/show_package_service.h"
#include "core/services/storage_service.h"
#include "core/signature/signature_share_service.h"
#include "models/project_model.h"
#include "startup_fixture.h"
#include "widgets/component_system/component_registry.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace orv;

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Succeeds only when the file opens and every byte is written; a short write counts as a
    // failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs the initialisation against a temporary storage root and a recording plug-in channel.
class AppBindingTest : public test::StartupFixture
{
protected:
    void writeSettings(const QByteArray &json)
    {
        // An ASSERT here ends only this helper, which is why it returns void.
        ASSERT_TRUE(QDir().mkpath(root()));
        QFile file(root() + "/settings.json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
    }

    // Runs the initialisation to its end; gives whether it succeeded.
    bool initialize()
    {
        // The fixed executablePath is what the launch registration later reports as appPath.
        AppInitialization *run = AppBinding::initialize(
            {.registry = &registry, .messenger = &messenger, .executablePath = "/opt/orvanta/orvanta"});
        QSignalSpy finished(run, &AppInitialization::finished);
        EXPECT_TRUE(finished.wait(10000));
        // Waits up to ten seconds; gives true only when finished fired and its first argument is
        // true, so a timeout gives false.
        return !finished.isEmpty() && finished.first().first().toBool();
    }

    QList<QVariantMap> launchCalls() const
    {
        QList<QVariantMap> found;
        // Keeps only setLaunchAtStartup calls, each one as its argument map.
        for (const MethodCall &call : calls) {
            if (call.method == "setLaunchAtStartup")
                found << call.arguments.toMap();
        }
        return found;
    }

    template <class T>
    T *find() const
    {
        return registry.find<T>();
    }

};

} // namespace

TEST_F(AppBindingTest, DependenciesRegisterInOrderAndASecondRunChangesNothing)
{
    AppBinding::dependencies(registry);

    // The order is compared exactly, not as a set.
    const std::vector<std::type_index> expected{
        typeid(StorageService),      typeid(FileService),           typeid(JsonService),
        typeid(MediaService),        typeid(ComponentRegistry),     typeid(ProjectRepository),
        typeid(ProgramLibraryService), typeid(AssetRepository),     typeid(ShowPackageService),
        typeid(MaterialLibraryService), typeid(SettingsService),     typeid(SettingsController),    typeid(ProjectController),
        typeid(IdleController),      typeid(BackgroundMusicService),
        typeid(LogService),          typeid(ProgramLibraryController), typeid(PresentationController),
        typeid(SignatureShareService),
    };
    EXPECT_EQ(registry.registrationOrder(), expected);

    auto *projects = find<ProjectController>();
    // Registration alone already installs an empty program named "新建项目" with one page "首页".
    const ProjectPtr empty = projects->project();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->name, "新建项目");
    ASSERT_EQ(empty->pages.size(), 1u);
    EXPECT_EQ(empty->pages.front()->name, "首页");
    const std::size_t definitions = find<ComponentRegistry>()->definitions().size();
    EXPECT_GT(definitions, 0u);

    const auto instances = [&] {
        return std::vector<void *>{find<StorageService>(), find<ComponentRegistry>(),
                                   find<ProgramLibraryService>(), find<SettingsService>(),
                                   find<SettingsController>(), find<ProjectController>(),
                                   find<LogService>(), find<PresentationController>()};
    };
    // Instance addresses are recorded so the second run can be compared by identity.
    const std::vector<void *> first = instances();
    // The spy is attached before the second run, so any new program published by it would be
    // counted.
    QSignalSpy published(projects, &ProjectController::projectChanged);

    AppBinding::dependencies(registry);

    EXPECT_EQ(instances(), first);
    EXPECT_EQ(registry.size(), expected.size());
    EXPECT_EQ(published.count(), 0) << "no second empty program";
    EXPECT_EQ(projects->project(), empty);
    EXPECT_EQ(find<ComponentRegistry>()->definitions().size(), definitions);
}

TEST_F(AppBindingTest, InitializeLoadsTheStartProgramFromAnEmptyRoot)
{
    ASSERT_TRUE(initialize()) << printed.lines.join('\n').toStdString();

    // From an empty root, initialisation writes the settings and creates the default program
    // together with its file and backup.
    EXPECT_TRUE(QFile::exists(root() + "/settings.json"));
    const ProjectPtr program = find<ProjectController>()->project();
    ASSERT_TRUE(program);
    EXPECT_EQ(program->name, "默认节目");
    const QString file = root() + "/programs/" + program->id + ".json";
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(root() + "/programs/" + program->id + ".backup.json"));
    // Comparing QFileInfo objects rather than strings tolerates different spellings of the same
    // path.
    EXPECT_EQ(QFileInfo(find<ProjectRepository>()->activeFile().value_or("")), QFileInfo(file));
    // The library chose it through the registered settings service.
    EXPECT_EQ(find<SettingsController>()->settings()->currentProgramId, program->id);
    // Exactly one call: enabled by default, with appName equal to the last part of executablePath
    // and appPath equal to all of it.
    EXPECT_EQ(launchCalls(), (QList<QVariantMap>{{{"enabled", true},
                                                  {"appName", "orvanta"},
                                                  {"appPath", "/opt/orvanta/orvanta"}}}));
}

TEST_F(AppBindingTest, InitializeFollowsTheGlobalLaunchSettingBothWays)
{
    // Prepared before initialising: registers the dependencies, initialises storage and stores a
    // program named "展厅".
    const ProjectPtr loaded = [&] {
        // A stored program named by the settings is the one loaded.
        AppBinding::dependencies(registry);
        find<StorageService>()->initialize();
        return find<ProgramLibraryService>()->saveNewProgram(
            *find<ProjectRepository>()->createDefaultProject("展厅"));
    }();
    // The settings turn launching off and name that stored program as current.
    writeSettings(R"({"launchAtStartup":false,"currentProgramId":")" + loaded->id.toUtf8() + R"("})");

    ASSERT_TRUE(initialize());

    ASSERT_EQ(launchCalls().size(), 1);
    // A false setting still produces one call, now with enabled false.
    EXPECT_EQ(launchCalls().first().value("enabled"), QVariant(false)) << "the registration is removed";
    EXPECT_EQ(find<ProjectController>()->project()->id, loaded->id);
    EXPECT_EQ(find<ProjectController>()->project()->name, "展厅");
}

namespace {

// Tells when the registry that holds it lets it go.
struct TeardownWitness
{
    // The shared flag outlives the witness, so the test can read it after the registry drops the
    // witness.
    std::shared_ptr<bool> gone;
    ~TeardownWitness() { *gone = true; }
};

} // namespace

TEST(AppBindingTeardown, WaitsForPoolWorkOnlyUpToItsLimitAndNeverFreesServicesUnderIt)
{
    auto gone = std::make_shared<bool>(false);
    AppBinding::registry().put(std::make_shared<TeardownWitness>(gone));
    // Work on the thread pool that outlasts the limit (a stalled read, say).
    QSemaphore release;
    // The task blocks until released, so it outlasts the 50 ms limit.
    QThreadPool::globalInstance()->start([&release] { release.acquire(); });

    // Teardown reports false when pool work overruns, yet clears the global registry while keeping
    // the services alive.
    EXPECT_FALSE(AppBinding::tearDownRegistry(50));
    EXPECT_EQ(AppBinding::existingRegistry(), nullptr) << "the exit goes on without it";
    EXPECT_FALSE(*gone) << "services that running work may use stay in place";
    // Releasing and then waiting empties the pool before the second half.
    release.release();
    QThreadPool::globalInstance()->waitForDone();

    // Without overrunning work the services go.
    auto goneToo = std::make_shared<bool>(false);
    AppBinding::registry().put(std::make_shared<TeardownWitness>(goneToo));
    // With the pool idle, teardown succeeds within the limit and destroys the witness.
    EXPECT_TRUE(AppBinding::tearDownRegistry(1000));
    EXPECT_TRUE(*goneToo);
    EXPECT_EQ(AppBinding::existingRegistry(), nullptr);
}

TEST_F(AppBindingTest, InitializePreparesTheMaterialLibraryBeforeTheSettings)
{
    // The library holds a finished image, a partial ".copying" leftover and metadata tagging a.png
    // by its root-relative path.
    const QString library = root() + "/material_library";
    ASSERT_TRUE(QDir().mkpath(library + "/image/默认"));
    ASSERT_TRUE(writeFile(library + "/image/默认/a.png", "png"));
    ASSERT_TRUE(writeFile(library + "/image/默认/b.png.copying", "partial"));
    ASSERT_TRUE(writeFile(library + "/.metadata.json",
                                 R"({"tags":{"material_library/image/默认/a.png":["海报"]}})"));

    ASSERT_TRUE(initialize()) << printed.lines.join('\n').toStdString();

    // Preparation removes the partial copy and carries the stored tags onto the listed item.
    EXPECT_FALSE(QFile::exists(library + "/image/默认/b.png.copying"));
    auto *materials = find<MaterialLibraryService>();
    ASSERT_TRUE(materials);
    const QList<MaterialLibraryItem> items = materials->listItems(MaterialLibraryType::image, "默认");
    const auto a = std::find_if(items.begin(), items.end(), [](const auto &item) { return item.name == "a.png"; });
    ASSERT_NE(a, items.end());
    EXPECT_EQ(a->tags, QStringList{"海报"});
}

TEST_F(AppBindingTest, ALibraryThatCannotBePreparedIsPrintedAndTheProgramStillLoads)
{
    ASSERT_TRUE(QDir().mkpath(root()));
    // A file where the library folder belongs makes preparation fail.
    ASSERT_TRUE(writeFile(root() + "/material_library", "a file, not a folder"));

    ASSERT_TRUE(initialize());

    // Posted events are delivered first, so a print queued as an event is among the lines checked.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(printed.lines.join('\n').contains("素材库初始化失败: FileOperationException"))
        << printed.lines.join('\n').toStdString();
    EXPECT_EQ(find<ProjectController>()->project()->name, "默认节目");
    EXPECT_TRUE(QFile::exists(root() + "/settings.json"));
}
