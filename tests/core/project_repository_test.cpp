/*
 * Tests the repository that validates programs, writes each file atomically with a backup copy,
 * and recovers from damaged files on load. The fixture's clock returns m_now, which a test can
 * move forward. The id counter is atomic so several threads can call it. Tests check which files
 * are left at the root, byte equality between a file and its backup, exact error texts, concurrent
 * saves, and, on Unix, that killing a save leaves a whole program.
 */
#include "core/repositories/project_repository.h"
#include "core/services/json_service.h"
#include "core/services/storage_service.h"
#include "models/component_factory.h"
#include "models/project_model.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

using namespace orv;
using orv::test::failureOf;
using orv::test::readBytes;
using orv::test::writeBytes;

namespace {

// The fixed save time has six fraction digits. This shows that stamping and corrupted-file names
// keep microseconds.
const Timestamp kSaveTime = *Timestamp::parse("2026-03-01T08:15:30.250123Z");

// Builds a text component from JSON through the factory, so it carries its own id and the id of
// the page that owns it.
ComponentPtr component(const QString &id, const QString &pageId)
{
    return ComponentFactory::fromJson(
        Json{{"type", "text"}, {"id", id.toStdString()}, {"pageId", pageId.toStdString()}});
}

PagePtr page(const QString &id, std::vector<ComponentPtr> components = {})
{
    auto result = std::make_shared<PageModel>();
    result->id = id;
    result->components = std::move(components);
    return result;
}

// Two pages whose components share an id across pages, which is allowed.
ProjectModel validProgram(const QString &name = QStringLiteral("节目"))
{
    // The home page p1 exists and no page repeats a component id, so this program passes every
    // rule.
    ProjectModel program;
    program.id = QStringLiteral("prog");
    program.name = name;
    program.homePageId = QStringLiteral("p1");
    program.pages = {page("p1", {component("c1", "p1"), component("c2", "p1")}),
                     page("p2", {component("c1", "p2")})};
    return program;
}

class ProjectRepositoryTest : public ::testing::Test
{
protected:
    ProjectRepositoryTest()
    {
        m_storage.initialize();
    }

    QString root() const { return *m_storage.root(); }
    QString file(const QString &name = QStringLiteral("project.json")) const
    {
        return root() + QLatin1Char('/') + name;
    }
    QStringList rootFiles() const
    {
        return QDir(root()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    static QByteArray encoded(const ProjectModel &program)
    {
        return QByteArray::fromStdString(JsonService::encodeProject(program));
    }

    QTemporaryDir m_dir;
    StorageService m_storage{[this] { return m_dir.path(); }};
    std::atomic<int> m_ids{0};
    // The clock returns m_now as it stands, so every save in a test gets the same time until the
    // test changes it.
    Timestamp m_now = kSaveTime;
    ProjectRepository m_repository{
        m_storage, [this] { return QStringLiteral("uuid-%1").arg(++m_ids); }, [this] { return m_now; }};
};

// saveTo stamps updatedAt from the clock and keeps createdAt. A second save rewrites the file and
// the backup identically. Only those two files remain, so the side files are gone.
TEST_F(ProjectRepositoryTest, SaveWritesFileThenBackupAndStampsTime)
{
    ProjectModel first = validProgram("一");
    first.createdAt = Timestamp::fromMicroseconds(5);
    const ProjectPtr saved1 = m_repository.saveTo(file(), first);
    EXPECT_EQ(saved1->updatedAt, kSaveTime);
    EXPECT_EQ(saved1->createdAt, first.createdAt);

    // Moves the clock 1000 microseconds, one millisecond, past kSaveTime.
    m_now = Timestamp::fromMicroseconds(kSaveTime.microsecondsSinceEpoch() + 1000);
    const ProjectPtr saved2 = m_repository.saveTo(file(), validProgram("二"));
    EXPECT_EQ(readBytes(file()), encoded(*saved2));
    EXPECT_EQ(readBytes(file("project.backup.json")), encoded(*saved2));
    EXPECT_EQ(rootFiles(), (QStringList{"project.backup.json", "project.json"}));
    EXPECT_EQ(*m_repository.loadFile(file()), *saved2);
}

TEST_F(ProjectRepositoryTest, FailedWritesDoNotBlockTheQueue)
{
    // A folder in the side file's place makes the write fail, as root too.
    const QString blocked = file("programs/a.json");
    ASSERT_TRUE(QDir().mkpath(blocked + ".tmp/x"));
    EXPECT_EQ(failureOf([&] { m_repository.saveTo(blocked, validProgram()); }),
              "FileOperationException: 原子写入失败：" + blocked);
    // No backup appears after a failed main write, so the backup is written only after the file.
    EXPECT_FALSE(QFileInfo::exists(file("programs/a.backup.json")));

    // A later save to another file works, so the failure did not leave the write queue stuck.
    const ProjectPtr next = m_repository.saveTo(file("programs/b.json"), validProgram());
    EXPECT_EQ(readBytes(file("programs/b.backup.json")), encoded(*next));

    // A failed backup write fails the call; the file already holds the new text.
    const QString target = file("programs/c.json");
    const ProjectPtr old = m_repository.saveTo(target, validProgram("旧"));
    ASSERT_TRUE(QDir().mkpath(file("programs/c.backup.json.tmp/x")));
    // A different time makes the new program's bytes differ from the old backup's.
    m_now = Timestamp::fromMicroseconds(1);
    EXPECT_EQ(failureOf([&] { m_repository.saveTo(target, validProgram("新")); }),
              "FileOperationException: 原子写入失败：" + file("programs/c.backup.json"));
    EXPECT_EQ(m_repository.loadFile(target)->name, "新");
    // After this failure the file and the backup hold different programs.
    EXPECT_EQ(readBytes(file("programs/c.backup.json")), encoded(*old));
}

TEST_F(ProjectRepositoryTest, ConcurrentSavesRunOneAtATime)
{
    // Unserialised writers would collide on the shared side files or leave the file and
    // its backup with different programs.
    const QString target = file("programs/shared.json");
    const QString blocked = file("programs/blocked.json");
    ASSERT_TRUE(QDir().mkpath(blocked + ".tmp/x"));
    std::atomic<int> unexpected{0};
    std::atomic<int> blockedFailures{0};
    std::vector<std::thread> threads;
    // Six threads each loop 15 times, saving the shared target and then the blocked path. All 90
    // blocked saves must throw FileOperationException.
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 15; ++i) {
                try {
                    m_repository.saveTo(target, validProgram(QStringLiteral("t%1-%2").arg(t).arg(i)));
                } catch (...) {
                    ++unexpected;
                }
                try {
                    m_repository.saveTo(blocked, validProgram());
                } catch (const FileOperationException &) {
                    ++blockedFailures;
                }
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(unexpected, 0);
    EXPECT_EQ(blockedFailures, 6 * 15);
    // Whichever save finished last, the file and its backup must hold the same bytes.
    EXPECT_EQ(readBytes(target), readBytes(file("programs/shared.backup.json")));
    // The stored name is one of the "t<thread>-<round>" names.
    EXPECT_TRUE(m_repository.loadFile(target)->name.startsWith("t"));
}

TEST_F(ProjectRepositoryTest, ValidationRules)
{
    const QString pagesRule = "RepositoryException: 页面 ID 必须唯一且首页必须存在";
    const QString componentsRule = "RepositoryException: 组件 ID 必须唯一且必须归属当前页面";
    const QString programRule = "RepositoryException: 项目 ID 不能为空且至少需要一个页面";
    // Each case breaks one rule on a fresh valid program. The same message must come from saveTo
    // and from loadFile of a stored copy.
    const std::pair<std::function<void(ProjectModel &)>, QString> cases[] = {
        {[](ProjectModel &p) { p.id.clear(); }, programRule},
        {[](ProjectModel &p) { p.pages.clear(); }, programRule},
        {[](ProjectModel &p) { p.homePageId = "nope"; }, pagesRule},
        {[](ProjectModel &p) { p.pages.push_back(page("p2")); }, pagesRule},
        {[](ProjectModel &p) { p.pages[1] = page("p2", {component("c1", "p1")}); }, componentsRule},
        {[](ProjectModel &p) {
             // Two components on the same page share the id c1.
             p.pages[0] = page("p1", {component("c1", "p1"), component("c1", "p1")});
         },
         componentsRule},
        // The first rule broken is the one reported.
        {[](ProjectModel &p) {
             p.homePageId = "nope";
             p.pages[1] = page("p2", {component("c1", "p1")});
         },
         pagesRule},
    };
    for (const auto &[breakRule, expected] : cases) {
        ProjectModel program = validProgram();
        breakRule(program);
        EXPECT_EQ(failureOf([&] { m_repository.saveTo(file(), program); }), expected);
        // Hidden files are listed too, so this also checks that no side file was left by the
        // failed save.
        EXPECT_TRUE(rootFiles().isEmpty());
        // A stored file breaking the rule is refused on load with the same message.
        ASSERT_TRUE(writeBytes(file("stored.json"), encoded(program)));
        EXPECT_EQ(failureOf([&] { m_repository.loadFile(file("stored.json")); }), expected);
        QFile::remove(file("stored.json"));
    }
    // The untouched valid program still saves, so a failure leaves no state behind.
    EXPECT_EQ(failureOf([&] { m_repository.saveTo(file(), validProgram()); }), QString());
}

TEST_F(ProjectRepositoryTest, LoadFileFailures)
{
    EXPECT_EQ(failureOf([&] { m_repository.loadFile(file("missing.json")); }),
              "RepositoryException: 节目文件不存在");
    // Syntax errors, empty text, a wrong root and a wrong field type all end up as the single
    // "damaged file" message.
    for (const QByteArray &damaged : {QByteArray("[]"), QByteArray("{"), QByteArray(""),
                                      QByteArray(R"({"programSettings":{"passwordHash":1}})")}) {
        ASSERT_TRUE(writeBytes(file("bad.json"), damaged));
        EXPECT_EQ(failureOf([&] { m_repository.loadFile(file("bad.json")); }),
                  "RepositoryException: 节目文件损坏")
            << damaged.constData();
    }
    // This byte fails at the reading step, so it is reported as a file read failure instead of
    // damage.
    ASSERT_TRUE(writeBytes(file("bad.json"), "{\"name\":\"\xFF\"}"));
    EXPECT_EQ(failureOf([&] { m_repository.loadFile(file("bad.json")); }),
              "FileOperationException: 读取文件失败：" + file("bad.json"));
}

TEST_F(ProjectRepositoryTest, CreateDefaultProject)
{
    const ProjectPtr program = m_repository.createDefaultProject();
    EXPECT_EQ(program->name, "新建项目");
    EXPECT_EQ(m_repository.createDefaultProject("默认节目")->name, "默认节目");
    EXPECT_FALSE(program->id.isEmpty());
    ASSERT_EQ(program->pages.size(), 1u);
    const PageModel &home = *program->pages[0];
    EXPECT_EQ(home.name, "首页");
    EXPECT_EQ(program->homePageId, home.id);
    // The program id and the home page id come from separate generator calls.
    EXPECT_NE(program->id, home.id);
    EXPECT_TRUE(home.components.empty());
    EXPECT_EQ(home.durationSeconds, 10);
    EXPECT_EQ(home.transitionEffect, std::nullopt);
    EXPECT_EQ(home.effect, PageEffectType::none);
    EXPECT_EQ(home.effectIntensity, 5);
    EXPECT_EQ(home.background, PageBackgroundModel());
    EXPECT_EQ(home.background.color, 0xFF101216);
    EXPECT_EQ(program->schemaVersion, 1);
    EXPECT_EQ(program->landscapeResolution, DesignResolution::landscapeDefault());
    EXPECT_EQ(program->portraitResolution, DesignResolution::portraitDefault());
    EXPECT_EQ(program->programSettings, nullptr);
    // Both times come from the clock, which here is kSaveTime.
    EXPECT_EQ(program->createdAt, kSaveTime);
    EXPECT_EQ(program->updatedAt, kSaveTime);
    // Creating a default program writes no file.
    EXPECT_TRUE(rootFiles().isEmpty());
    // validate throws on a broken rule, so returning normally means the default program passes.
    ProjectRepository::validate(*program);
}

TEST_F(ProjectRepositoryTest, SaveTargetsActiveFile)
{
    // With no active file, save() writes to the storage's projectFile.
    EXPECT_EQ(m_repository.activeFile(), std::nullopt);
    m_repository.save(validProgram("旧槽"));
    EXPECT_EQ(m_repository.loadFile(m_storage.projectFile())->name, "旧槽");

    const QString active = m_storage.programFile("prog");
    m_repository.setActiveFile(active);
    m_repository.save(validProgram("当前"));
    EXPECT_EQ(m_repository.loadFile(active)->name, "当前");
    EXPECT_EQ(m_repository.loadFile(m_storage.programBackupFile("prog"))->name, "当前");
    // Once an active file is set, saves go there with its backup, and the old project file is left
    // alone.
    EXPECT_EQ(m_repository.loadFile(m_storage.projectFile())->name, "旧槽");
}

// The backup name puts ".backup" in front of the ".json" extension.
TEST_F(ProjectRepositoryTest, BackupFileFor)
{
    EXPECT_EQ(ProjectRepository::backupFileFor("/r/programs/abc.json"), "/r/programs/abc.backup.json");
    EXPECT_EQ(ProjectRepository::backupFileFor("/r/project.json"), "/r/project.backup.json");
}

// A valid file loads as it is: its bytes and updatedAt of 42 stay unchanged, and no backup is
// written.
TEST_F(ProjectRepositoryTest, LoadOrCreateKeepsValidFileUntouched)
{
    ProjectModel stored = validProgram();
    stored.updatedAt = Timestamp::fromMicroseconds(42);
    const QByteArray text = encoded(stored);
    ASSERT_TRUE(writeBytes(file(), text));
    const ProjectLoadResult result = m_repository.loadOrCreate(file());
    EXPECT_EQ(*result.project, stored);
    EXPECT_EQ(readBytes(file()), text);
    EXPECT_EQ(rootFiles(), QStringList{"project.json"});
}

TEST_F(ProjectRepositoryTest, LoadOrCreateCreatesMissingFile)
{
    const ProjectLoadResult result = m_repository.loadOrCreate(file());
    EXPECT_EQ(result.project->name, "新建项目");
    EXPECT_EQ(readBytes(file()), encoded(*result.project));
    EXPECT_EQ(readBytes(file("project.backup.json")), encoded(*result.project));
}

// The main file is damaged and the backup is valid. The backup's program is restored and stamped
// with the clock time. The damaged bytes move to project.corrupted.<time>.json, where the colons
// and the dot of the time become hyphens.
TEST_F(ProjectRepositoryTest, LoadOrCreateRestoresValidBackup)
{
    ProjectModel backup = validProgram("备份");
    backup.updatedAt = Timestamp::fromMicroseconds(42);
    ASSERT_TRUE(writeBytes(file(), "{ damaged"));
    ASSERT_TRUE(writeBytes(file("project.backup.json"), encoded(backup)));

    const ProjectLoadResult result = m_repository.loadOrCreate(file());
    EXPECT_EQ(result.project->name, "备份");
    EXPECT_EQ(result.project->updatedAt, kSaveTime);
    const QString corrupted = "project.corrupted.2026-03-01T08-15-30-250123Z.json";
    // rootFiles sorts by name, so the corrupted copy falls between the backup and the main file.
    EXPECT_EQ(rootFiles(), (QStringList{"project.backup.json", corrupted, "project.json"}));
    EXPECT_EQ(readBytes(file(corrupted)), QByteArray("{ damaged"));
    EXPECT_EQ(readBytes(file()), encoded(*result.project));
    EXPECT_EQ(readBytes(file("project.backup.json")), encoded(*result.project));
}

TEST_F(ProjectRepositoryTest, LoadOrCreateReplacesWhenBothDamaged)
{
    // With no sub-millisecond part, the corrupted-file names carry three fraction digits, "250Z".
    m_now = *Timestamp::parse("2026-03-01T08:15:30.250Z");
    ProjectModel broken = validProgram();
    broken.homePageId = "missing"; // decodes but breaks a rule: counts as damaged
    ASSERT_TRUE(writeBytes(file(), "[]"));
    ASSERT_TRUE(writeBytes(file("project.backup.json"), encoded(broken)));

    // Both files are damaged, so both are set aside with a corrupted suffix. A new default program
    // is written as the file and as the backup.
    const ProjectLoadResult result = m_repository.loadOrCreate(file());
    EXPECT_EQ(result.project->name, "新建项目");
    EXPECT_EQ(rootFiles(), (QStringList{"project.backup.corrupted.2026-03-01T08-15-30-250Z.json",
                                        "project.backup.json",
                                        "project.corrupted.2026-03-01T08-15-30-250Z.json",
                                        "project.json"}));
    EXPECT_EQ(readBytes(file("project.backup.corrupted.2026-03-01T08-15-30-250Z.json")),
              encoded(broken));
    EXPECT_EQ(*m_repository.loadFile(file()), *result.project);
    EXPECT_EQ(readBytes(file("project.backup.json")), encoded(*result.project));
}

#ifdef Q_OS_UNIX
TEST_F(ProjectRepositoryTest, KilledSaveLeavesOldOrNewProgram)
{
    const QString target = m_storage.programFile("prog");
    // Large enough that a write takes a while.
    auto program = [](const QString &name) {
        ProjectModel p = validProgram(name);
        // Adds 300 extra pages, each with one component, so a save writes a lot of text.
        for (int i = 0; i < 300; ++i) {
            const QString id = QStringLiteral("extra-%1").arg(i);
            p.pages.push_back(page(id, {component("c", id)}));
        }
        return p;
    };
    const ProjectModel first = program("甲");
    const ProjectModel second = program("乙");
    m_repository.saveTo(target, first);
    // Each of the 25 rounds runs endless alternating saves and kills them. Afterwards the file
    // must load and hold one of the two names.
    for (int round = 0; round < 25; ++round) {
        test::runAndKill(
            [&] {
                for (int i = 0;; ++i)
                    m_repository.saveTo(target, i % 2 ? first : second);
            },
            60);
        QString name;
        ASSERT_EQ(failureOf([&] { name = m_repository.loadFile(target)->name; }), QString())
            << "round " << round;
        ASSERT_TRUE(name == "甲" || name == "乙") << "round " << round;
    }
}
#endif

} // namespace
