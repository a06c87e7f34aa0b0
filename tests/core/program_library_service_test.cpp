/*
 * Tests the program library, which keeps one JSON file per program in a "programs" folder under
 * the storage root, chooses the active program and records that choice in settings. Every test
 * gets its own temporary directory with fresh storage, settings, repository and library. The
 * repository and the library share one id generator that yields "uuid-1", "uuid-2" and so on. The
 * repository's clock moves one second per call, starting at 101. Helpers write program files
 * straight to disk, as if they had been saved earlier, and read settings back through a second
 * service to see what was persisted.
 */
#include "core/repositories/project_repository.h"
#include "core/services/json_service.h"
#include "core/services/program_library_service.h"
#include "core/services/settings_service.h"
#include "core/services/storage_service.h"
#include "support/program_builders.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace orv;
using orv::test::failureOf;
using orv::test::makeProgram;
using orv::test::readBytes;
using orv::test::writeBytes;

namespace {

// Converts whole seconds to a Timestamp in microseconds, so seconds(3) is 3000000. The cast to
// int64 comes before the multiply so the product cannot overflow int.
Timestamp seconds(int s)
{
    return Timestamp::fromMicroseconds(std::int64_t(s) * 1000000);
}

class ProgramLibraryServiceTest : public ::testing::Test
{
protected:
    // The counter is connected after initialize, so only settings changes made later are counted.
    ProgramLibraryServiceTest()
    {
        m_storage.initialize();
        m_settings.initialize();
        QObject::connect(&m_settings, &SettingsService::settingsChanged, [this] { ++m_settingsSaves; });
    }

    // Dereferences the optional root, which holds a value once storage initialization has
    // succeeded.
    QString root() const { return *m_storage.root(); }
    QString programs(const QString &name) const { return root() + "/programs/" + name; }

    // Writes a valid program file directly, with the given time, as <id>.json or fileName.
    void store(const QString &id, int updatedSeconds, QString fileName = {})
    {
        // Every stored program has the two pages "home" and "second", so its entry reports
        // pageCount 2. Its name is "节目 " followed by the id.
        auto program = makeProgram(id, {"home", "second"}, "节目 " + id);
        program->updatedAt = seconds(updatedSeconds);
        // The fileName override lets a test put a valid program under a name that does not match
        // its id, or that the listing should skip.
        write(fileName.isEmpty() ? id + ".json" : fileName, *program);
    }
    void write(const QString &fileName, const ProjectModel &program)
    {
        ASSERT_TRUE(writeBytes(programs(fileName),
                               QByteArray::fromStdString(JsonService::encodeProject(program))));
    }
    // Saves settings with only the current id set, then resets the counter so a test counts only
    // the saves the library makes.
    void setCurrentId(const QString &id)
    {
        AppSettings settings;
        settings.currentProgramId = id;
        m_settings.save(settings);
        m_settingsSaves = 0;
    }
    std::optional<QString> storedCurrentId()
    {
        // A fresh service over the same storage reads what reached the disk, not the copy held in
        // memory.
        SettingsService reread(m_storage);
        reread.initialize();
        return reread.settings()->currentProgramId;
    }
    QStringList listedIds() const
    {
        QStringList ids;
        for (const ProgramEntry &entry : m_library.listPrograms())
            ids.append(entry.id);
        return ids;
    }

    QTemporaryDir m_dir;
    StorageService m_storage{[this] { return m_dir.path(); }};
    int m_ids = 0;
    int m_clock = 100;
    // One counter serves both the repository and the library, so generated ids never repeat across
    // the two.
    ProjectRepository::UuidGenerator m_uuid = [this] { return QStringLiteral("uuid-%1").arg(++m_ids); };
    ProjectRepository m_repository{m_storage, m_uuid, [this] { return seconds(++m_clock); }};
    SettingsService m_settings{m_storage};
    // Members are built in declaration order, so the library is built after the storage,
    // repository and settings it refers to.
    ProgramLibraryService m_library{m_storage, m_repository, m_settings, m_uuid};
    int m_settingsSaves = 0;
};

// With no programs and no root project.json, a default program with one home page is created. Its
// file and backup are identical, and its id becomes the current id.
TEST_F(ProgramLibraryServiceTest, EmptyRootStartsWithADefaultProgram)
{
    const ProgramEntry entry = m_library.ensureActiveEntry();
    EXPECT_EQ(entry.name, "默认节目");
    EXPECT_EQ(entry.pageCount, 1);
    EXPECT_TRUE(QFileInfo::exists(programs(entry.id + ".json")));
    EXPECT_EQ(readBytes(programs(entry.id + ".backup.json")), readBytes(programs(entry.id + ".json")));
    const ProjectPtr program = m_library.loadFile(entry.id);
    EXPECT_EQ(program->pages[0]->name, "首页");
    EXPECT_EQ(entry, ProgramEntry::of(*program));
    EXPECT_EQ(storedCurrentId(), entry.id);
    EXPECT_FALSE(QFileInfo::exists(root() + "/project.json"));
}

TEST_F(ProgramLibraryServiceTest, CurrentProgramIsKept)
{
    store("a", 1);
    store("b", 2);
    setCurrentId("a");
    EXPECT_EQ(m_library.ensureActiveEntry().id, "a");
    // A current id that loads is kept as it is, so no settings save happens.
    EXPECT_EQ(m_settingsSaves, 0);
}

// When the current id has no file, the newest program by updatedAt wins: b at 3 beats c at 2 and a
// at 1. The winner is saved as current.
TEST_F(ProgramLibraryServiceTest, MissingCurrentProgramFallsBackToTheNewest)
{
    store("a", 1);
    store("b", 3);
    store("c", 2);
    setCurrentId("gone");
    const ProgramEntry entry = m_library.ensureActiveEntry();
    EXPECT_EQ(entry.id, "b");
    EXPECT_EQ(entry.updatedAt, seconds(3));
    EXPECT_EQ(storedCurrentId(), "b");
}

TEST_F(ProgramLibraryServiceTest, StartPassesOverProgramsThatDoNotLoad)
{
    auto broken = makeProgram("broken", {"home"});
    broken->homePageId = "nowhere"; // decodes, but fails validation
    broken->updatedAt = seconds(9);
    write("broken.json", *broken);
    // "broken" is the newest at 9 and "other" is next at 8, yet neither can be loaded under its
    // id, so "good" at 1 is chosen.
    store("other", 8, "elsewhere.json"); // its file is not named after its id
    store("good", 1);
    setCurrentId("broken");
    EXPECT_EQ(m_library.ensureActiveEntry().id, "good");
    EXPECT_EQ(storedCurrentId(), "good");

    // With no candidate left, a new default program; the damaged files stay as they are.
    const QByteArray brokenBytes = readBytes(programs("broken.json"));
    QFile::remove(programs("good.json"));
    const ProgramEntry created = m_library.ensureActiveEntry();
    EXPECT_EQ(created.name, "默认节目");
    EXPECT_EQ(readBytes(programs("broken.json")), brokenBytes);
    EXPECT_EQ(storedCurrentId(), created.id);
}

// A root project.json is copied into the library under its own id. The original file keeps its
// exact bytes.
TEST_F(ProgramLibraryServiceTest, LegacyProgramIsCopiedIntoTheLibrary)
{
    const auto legacy = makeProgram("legacy", {"home"}, "旧节目");
    const QByteArray bytes = QByteArray::fromStdString(JsonService::encodeProject(*legacy));
    ASSERT_TRUE(writeBytes(root() + "/project.json", bytes));
    const ProgramEntry entry = m_library.ensureActiveEntry();
    EXPECT_EQ(entry.id, "legacy");
    EXPECT_EQ(entry.name, "旧节目");
    EXPECT_EQ(m_library.loadFile("legacy")->pages.size(), 1u);
    EXPECT_EQ(readBytes(root() + "/project.json"), bytes);
    EXPECT_EQ(storedCurrentId(), "legacy");
}

// Only direct children named exactly "*.json" that are not backups and that decode are listed,
// sorted by updatedAt descending. The files x, q, w, notes, y and z are all skipped.
TEST_F(ProgramLibraryServiceTest, ListingShowsProgramFilesOnlyNewestFirst)
{
    store("a", 1);
    store("b", 5);
    store("c", 3);
    store("x", 9, "x.backup.json");          // a backup
    store("q", 9, "q.JSON");              // not exactly .json
    ASSERT_TRUE(QDir().mkpath(programs("sub")));
    store("w", 9, "sub/w.json");             // in a subfolder
    ASSERT_TRUE(writeBytes(programs("notes.txt"), "{}"));
    ASSERT_TRUE(writeBytes(programs("y.json"), "{ not json"));
    // z.json holds a byte the reader does not accept, so it is left out like the malformed y.json.
    ASSERT_TRUE(writeBytes(programs("z.json"), "{\"id\":\"z\xff\"}"));
    EXPECT_EQ(listedIds(), (QStringList{"b", "c", "a"}));
    const ProgramEntry newest = m_library.listPrograms().front();
    EXPECT_EQ(newest, (ProgramEntry{"b", "节目 b", seconds(5), 2}));
}

// entryFor gives nullopt for a missing id, for a file whose root is an array, and for an id that
// points outside the programs folder.
TEST_F(ProgramLibraryServiceTest, EntryFor)
{
    store("a", 1);
    ASSERT_TRUE(writeBytes(programs("y.json"), "[]"));
    EXPECT_EQ(m_library.entryFor("a")->name, "节目 a");
    EXPECT_EQ(m_library.entryFor("missing"), std::nullopt);
    EXPECT_EQ(m_library.entryFor("y"), std::nullopt);
    EXPECT_EQ(m_library.entryFor("../settings"), std::nullopt);
}

TEST_F(ProgramLibraryServiceTest, SaveNewProgramKeepsFilesInsideTheLibrary)
{
    m_settings.save(AppSettings{});
    const QByteArray settingsBytes = readBytes(root() + "/settings.json");
    // Each id here either escapes the folder or ends in ".backup". saveNewProgram gives each such
    // program a generated id instead.
    for (const QString &unsafe : {QStringLiteral("../settings"), QStringLiteral("a/b"),
                                  QStringLiteral(".."), QStringLiteral("x.backup")}) {
        const ProjectPtr saved = m_library.saveNewProgram(*makeProgram(unsafe, {"home"}));
        EXPECT_TRUE(saved->id.startsWith("uuid-")) << unsafe.toStdString();
        EXPECT_EQ(m_library.loadFile(saved->id)->id, saved->id);
    }
    EXPECT_EQ(readBytes(root() + "/settings.json"), settingsBytes);
    // Nothing except settings.json may appear at the root, and settings.json must be unchanged.
    EXPECT_EQ(QDir(root()).entryList(QDir::Files), QStringList{"settings.json"});
    EXPECT_EQ(listedIds().size(), 4);

    // An empty id still reaches validation and fails there, while a plain id is kept as given.
    EXPECT_EQ(failureOf([&] { m_library.saveNewProgram(*makeProgram("", {"home"})); }),
              "RepositoryException: 项目 ID 不能为空且至少需要一个页面");
    EXPECT_EQ(m_library.saveNewProgram(*makeProgram("plain", {"home"}))->id, "plain");
}

TEST_F(ProgramLibraryServiceTest, DeleteAndRename)
{
    m_library.saveNewProgram(*makeProgram("a", {"home"}, "旧名"));
    // The new name is trimmed of surrounding spaces. Both the file and the backup are rewritten
    // with it.
    const ProjectPtr renamed = m_library.renameProgram("a", "  新名 ");
    EXPECT_EQ(renamed->name, "新名");
    EXPECT_EQ(m_library.loadFile("a")->name, "新名");
    EXPECT_EQ(readBytes(programs("a.backup.json")), readBytes(programs("a.json")));

    // Delete removes the file and its backup. It returns true only when the main file was there.
    EXPECT_TRUE(m_library.deleteProgram("a"));
    EXPECT_FALSE(QFileInfo::exists(programs("a.json")));
    EXPECT_FALSE(QFileInfo::exists(programs("a.backup.json")));
    EXPECT_FALSE(m_library.deleteProgram("a"));
    // A lone backup goes too, but nothing counts as deleted.
    ASSERT_TRUE(writeBytes(programs("b.backup.json"), "{}"));
    EXPECT_FALSE(m_library.deleteProgram("b"));
    EXPECT_FALSE(QFileInfo::exists(programs("b.backup.json")));
}

} // namespace
