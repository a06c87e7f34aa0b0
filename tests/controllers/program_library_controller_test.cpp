/*
 * Tests ProgramLibraryController as it creates, loads, renames, deletes and imports programs kept
 * as JSON files under the storage root's programs folder. The tests use real storage, repository
 * and settings services in a temporary directory. A switch must leave the project controller, the
 * repository's active file and the stored current program id in agreement. FakeHooks records, in
 * order, what the editor and presentation mode are told. A refused or failed switch is compared
 * with a Snapshot taken before it, so any partial change shows up.
 */
#include "controllers/hooks/editor_session_hook.h"
#include "controllers/hooks/page_selection_hook.h"
#include "controllers/hooks/presentation_sync_hook.h"
#include "controllers/program_library_controller.h"
#include "controllers/project_controller.h"
#include "controllers/settings_controller.h"
#include "core/repositories/project_repository.h"
#include "core/services/json_service.h"
#include "core/services/program_library_service.h"
#include "core/services/settings_service.h"
#include "core/services/storage_service.h"
#include "support/test_helpers.h"
#include "support/program_builders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace orv;
using orv::test::failureOf;
using orv::test::makeProgram;
using orv::test::readBytes;

namespace {

// Stands in for the editor and presentation mode, noting what they are told.
class FakeHooks : public PageSelectionHook, public EditorSessionHook, public PresentationSyncHook
{
public:
    // Each override only appends a word to calls, so tests can assert the exact sequence of hook
    // calls a switch makes.
    void selectPage(const QString &pageId) override { calls.append("select " + pageId); }
    void clearHistory() override { calls.append("clearHistory"); }
    void markSaved() override { calls.append("markSaved"); }
    void flushBeforeSwitch() override { calls.append("flush"); }
    // The rewrite function is dropped unused; only the fact that the call happened is recorded.
    void rewriteHistory(const std::function<ProjectPtr(const ProjectModel &)> &) override
    {
        calls.append("rewriteHistory");
    }
    void synchronizeProject() override { calls.append("synchronize"); }
    QStringList calls;
};

class ProgramLibraryControllerTest : public ::testing::Test
{
protected:
    ProgramLibraryControllerTest()
    {
        // Storage and settings are initialized before any test runs, so the settings file exists
        // and the root holds settings.json from the start.
        m_storage.initialize();
        m_settingsService.initialize();
        m_controller.setPageSelectionHook(&m_hooks);
        m_controller.setEditorSessionHook(&m_hooks);
        m_controller.setPresentationSyncHook(&m_hooks);
    }

    QString root() const { return *m_storage.root(); }
    QString programFile(const QString &id) const { return root() + "/programs/" + id + ".json"; }
    Json storedProgram(const QString &id) const
    {
        return JsonService::decodeMap(QString::fromUtf8(readBytes(programFile(id))));
    }
    std::optional<QString> currentId() const { return m_settings.settings()->currentProgramId; }
    QStringList listedIds() const
    {
        QStringList ids;
        for (const ProgramEntry &entry : m_controller.programs())
            ids.append(entry.id);
        return ids;
    }
    // A program saved into the library as it is, then the list reloaded.
    void store(const QString &id, std::shared_ptr<ProjectModel> program = {})
    {
        // Without a program argument, the stored program has id, one page "<id>-home" and a name
        // built from the id; the list is reloaded so the controller sees the new file.
        m_library.saveNewProgram(program ? *program : *makeProgram(id, {id + "-home"}, "节目 " + id));
        m_controller.reload();
    }
    // The state that a refused switch must leave alone.
    struct Snapshot
    {
        ProjectPtr project;
        std::optional<QString> activeFile;
        std::optional<QString> currentId;
        QStringList hookCalls;
        // Project pointers are compared by identity, so an equal snapshot means the very same
        // in-memory program is still current.
        bool operator==(const Snapshot &) const = default;
    };
    Snapshot snapshot() const
    {
        // The editor's flush comes before any switch and changes nothing by itself.
        QStringList switchCalls = m_hooks.calls;
        // Dropping "flush" lets a refused switch, which may still flush the editor, compare equal
        // to the state before it.
        switchCalls.removeAll("flush");
        return {m_projects.project(), m_repository.activeFile(), currentId(), switchCalls};
    }

    QTemporaryDir m_dir;
    // Members are constructed in declaration order, and each service is declared after the objects
    // it is given, so reordering these fields would pass a constructor an object not yet built.
    StorageService m_storage{[this] { return m_dir.path(); }};
    int m_ids = 0;
    int m_clock = 100;
    // The same generator is shared by the repository, project controller and library service, so
    // new ids run "uuid-1", "uuid-2" and so on across all of them.
    ProjectRepository::UuidGenerator m_uuid = [this] { return QStringLiteral("uuid-%1").arg(++m_ids); };
    ProjectRepository m_repository{
        m_storage, m_uuid, [this] { return Timestamp::fromMicroseconds(++m_clock * 1000000LL); }};
    SettingsService m_settingsService{m_storage};
    SettingsController m_settings{m_settingsService};
    ProjectController m_projects{&m_settings, m_uuid};
    ProgramLibraryService m_library{m_storage, m_repository, m_settingsService, m_uuid};
    ProgramLibraryController m_controller{m_library, m_repository, m_storage, m_projects, m_settings};
    FakeHooks m_hooks;
};

TEST_F(ProgramLibraryControllerTest, CreateProgramActivatesIt)
{
    AppSettings global;
    global.passwordHash = SettingsController::hashPassword("1234");
    global.storagePath = QStringLiteral("/elsewhere");
    global.currentProgramId = QStringLiteral("old");
    global.musicVolume = 0.3;
    // The saved global settings include device keys (password hash, storage path, current program
    // id) next to an ordinary value, so the test can tell which ones are copied into a new
    // program.
    m_settingsService.save(global);
    int listSignals = 0;
    QObject::connect(&m_controller, &ProgramLibraryController::programsChanged, [&] { ++listSignals; });

    const ProjectPtr created = m_controller.createProgram("展厅");
    EXPECT_EQ(created->name, "展厅");
    ASSERT_TRUE(created->programSettings);
    // The new program takes the global settings minus the device keys, and the file check below
    // confirms that those keys are absent on disk while musicVolume is kept.
    EXPECT_EQ(*created->programSettings, global.withoutDeviceKeys());
    EXPECT_EQ(m_projects.project(), created);
    EXPECT_EQ(m_repository.activeFile(), programFile(created->id));
    EXPECT_EQ(currentId(), created->id);
    EXPECT_TRUE(m_controller.isCurrent(created->id));
    EXPECT_EQ(listedIds(), QStringList{created->id});
    // Creating both saves and activates the program, yet the list change is signalled exactly
    // once.
    EXPECT_EQ(listSignals, 1);
    // The device's own keys never go into a program file.
    const Json stored = storedProgram(created->id)["programSettings"];
    EXPECT_EQ(stored["musicVolume"], 0.3);
    for (const char *key : {"passwordHash", "storagePath", "currentProgramId"})
        EXPECT_FALSE(stored.contains(key)) << key;
    // The expected order is flush the editor, select the new home page, clear undo history, mark
    // saved, then synchronize presentation.
    EXPECT_EQ(m_hooks.calls, (QStringList{"flush", "select " + created->homePageId, "clearHistory",
                                          "markSaved", "synchronize"}));
}

TEST_F(ProgramLibraryControllerTest, LoadProgramGivesGlobalSettingsOnlyWhenItHasNone)
{
    store("plain");
    auto own = makeProgram("own", {"home"});
    AppSettings ownSettings;
    ownSettings.autoRotateEnabled = true;
    own->programSettings = std::make_shared<const AppSettings>(ownSettings);
    store("own", own);
    // A program stored without settings has no programSettings key in its file.
    EXPECT_FALSE(storedProgram("plain").contains("programSettings"));

    // Loading such a program fills in the current global settings, here the defaults because none
    // were saved, and writes them back into its file.
    EXPECT_EQ(*m_controller.loadProgram("plain")->programSettings, AppSettings{});
    EXPECT_TRUE(storedProgram("plain").contains("programSettings"));
    EXPECT_EQ(*m_controller.loadProgram("own")->programSettings, ownSettings);
    EXPECT_EQ(AppSettings::fromJson(storedProgram("own")["programSettings"]), ownSettings);
    // The last successful load becomes the stored current program.
    EXPECT_EQ(currentId(), "own");
}

TEST_F(ProgramLibraryControllerTest, FailedSwitchChangesNothing)
{
    m_controller.createProgram("当前");
    store("next");
    const Snapshot before = snapshot();

    EXPECT_EQ(failureOf([&] { m_controller.loadProgram("missing"); }),
              "RepositoryException: 节目文件不存在");
    EXPECT_EQ(snapshot(), before);

    // The program's own file cannot be written.
    ASSERT_TRUE(QDir().mkpath(programFile("next") + ".tmp/x"));
    // A non-empty directory at the program's .tmp path makes the atomic write fail. Because "next"
    // has no stored settings, loading it must rewrite its file, so this step is reached.
    EXPECT_EQ(failureOf([&] { m_controller.loadProgram("next"); }),
              "FileOperationException: 原子写入失败：" + programFile("next"));
    EXPECT_EQ(snapshot(), before);
    // The blocker is removed so the next case gets past the program file and fails on the settings
    // file instead.
    ASSERT_TRUE(QDir(programFile("next") + ".tmp").removeRecursively());

    // The settings cannot be written.
    const QString settingsFile = root() + "/settings.json";
    ASSERT_TRUE(QDir().mkpath(settingsFile + ".tmp/x"));
    EXPECT_EQ(failureOf([&] { m_controller.loadProgram("next"); }),
              "FileOperationException: 原子写入失败：" + settingsFile);
    // Even when the program file is written but the settings file is not, the project, active
    // file, current id and hook calls all stay as they were.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ProgramLibraryControllerTest, RenamingTheCurrentProgramRenamesItInMemory)
{
    store("other");
    const ProjectPtr current = m_controller.createProgram("旧名");
    // An unsaved edit of the current program survives the rename.
    const QString editedPage = m_projects.addPage(QStringLiteral("新页"));

    // The new name is trimmed of surrounding spaces before it is used.
    EXPECT_EQ(m_controller.renameProgram(current->id, "  新名 ")->name, "新名");
    EXPECT_EQ(m_projects.project()->name, "新名");
    EXPECT_TRUE(m_projects.findPage(editedPage));
    // Renaming updates the in-memory current program and still keeps the unsaved page added above,
    // and it also writes the new name to the file.
    EXPECT_EQ(m_library.loadFile(current->id)->name, "新名");

    const ProjectPtr before = m_projects.project();
    m_controller.renameProgram("other", "别的");
    // Renaming a program that is not current leaves the current project value untouched.
    EXPECT_EQ(m_projects.project(), before);
    EXPECT_EQ(m_controller.programs().size(), 2);
}

TEST_F(ProgramLibraryControllerTest, DeleteProgram)
{
    const ProjectPtr only = m_controller.createProgram("唯一");
    // The only program cannot be deleted, and its file stays on disk.
    EXPECT_FALSE(m_controller.deleteProgram(only->id));
    EXPECT_TRUE(QFileInfo::exists(programFile(only->id)));

    store("b");
    store("c"); // the newest
    // The list is newest first, following the one-second clock steps: c was saved after b, and
    // both after the created program.
    ASSERT_EQ(listedIds(), (QStringList{"c", "b", only->id}));
    EXPECT_TRUE(m_controller.deleteProgram(only->id));
    // Deleting the current program switches to the newest remaining program, c, and updates the
    // settings and active file to match.
    EXPECT_EQ(m_projects.project()->id, "c");
    EXPECT_EQ(currentId(), "c");
    EXPECT_EQ(m_repository.activeFile(), programFile("c"));
    EXPECT_FALSE(QFileInfo::exists(programFile(only->id)));

    // Deleting a program that is not current keeps c loaded.
    EXPECT_TRUE(m_controller.deleteProgram("b"));
    EXPECT_EQ(m_projects.project()->id, "c");
    EXPECT_EQ(listedIds(), QStringList{"c"});
}

TEST_F(ProgramLibraryControllerTest, DeletingTheCurrentProgramWithoutAnotherThatLoads)
{
    const ProjectPtr current = m_controller.createProgram("当前");
    auto broken = makeProgram("broken", {"home"});
    store("broken", broken);
    // Rewriting the file with a home page id that matches no page keeps it listed but makes it
    // fail to load.
    broken->homePageId = "nowhere"; // listed, but no longer loads
    ASSERT_TRUE(test::writeBytes(programFile("broken"),
                                 QByteArray::fromStdString(JsonService::encodeProject(*broken))));
    m_controller.reload();
    const Snapshot before = snapshot();

    // With no other program that loads, the delete still succeeds and removes the file, but the
    // previous state is left in place rather than switching.
    EXPECT_TRUE(m_controller.deleteProgram(current->id));
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(QFileInfo::exists(programFile(current->id)));
}

TEST_F(ProgramLibraryControllerTest, ImportProject)
{
    m_controller.importProject(*makeProgram("show", {"home"}, "第一次"));
    // Importing an id that already exists replaces that program, so only one entry is listed and
    // it carries the newer name; the import also becomes current.
    const ProjectPtr second = m_controller.importProject(*makeProgram("show", {"home"}, "第二次"));
    EXPECT_EQ(listedIds(), QStringList{"show"});
    EXPECT_EQ(m_controller.programs().front().name, "第二次");
    EXPECT_EQ(m_projects.project(), second);

    // An id that is no plain file name gets a new one instead of a path outside programs/.
    const ProjectPtr unsafe = m_controller.importProject(*makeProgram("../settings", {"home"}));
    // The unsafe id is replaced by a generated "uuid-" id, and that id is what the settings and
    // active file point to.
    EXPECT_TRUE(unsafe->id.startsWith("uuid-"));
    EXPECT_EQ(currentId(), unsafe->id);
    EXPECT_EQ(m_repository.activeFile(), programFile(unsafe->id));
    // A fresh SettingsService reads the file back, proving the current id was saved to disk and
    // not only kept in memory.
    SettingsService reread(m_storage);
    reread.initialize();
    EXPECT_EQ(reread.settings()->currentProgramId, unsafe->id);
    // Only settings.json sits directly in the root, so nothing was written at the path the unsafe
    // id named.
    EXPECT_EQ(QDir(root()).entryList(QDir::Files), QStringList{"settings.json"});
}

} // namespace
