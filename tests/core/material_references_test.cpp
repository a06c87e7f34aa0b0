/*
 * Tests MaterialReferences, which finds and rewrites material paths inside program JSON files
 * under the storage root's programs folder and in the legacy project.json. It also tests the
 * ProjectRepository queue that runs program writes one at a time. findUsages reports each object
 * key whose string value equals the path, labelled with program, page and element names, and uses
 * placeholder names where those are absent. rewriteProgramFiles applies the map built by
 * replacementsFor and returns how many files it rewrote. The rename test joins the two through the
 * service's reference rewriter.
 */
#include "core/material_library/material_references.h"
#include "core/repositories/project_repository.h"
#include "material_library_fixture.h"

#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <thread>

namespace orv::test {
namespace {

const QString kOld = QStringLiteral("material_library/background/默认/a.jpg");
const QString kNew = QStringLiteral("material_library/image/活动/b.jpg");

// Reads a file from the test fixtures folder given by the ORV_FIXTURES_DIR build definition.
QByteArray fixture(const QString &name)
{
    return readBytes(QStringLiteral(ORV_FIXTURES_DIR "/material_references/") + name);
}

class MaterialReferencesTest : public MaterialLibraryFixture
{
protected:
    QString program(const QString &name) const { return root() + QStringLiteral("/programs/") + name; }
    // ASSERT_TRUE in a void helper returns only from the helper, so a failed write marks the test
    // failed but the test body keeps running.
    void putProgram(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(root() + QStringLiteral("/programs"));
        ASSERT_TRUE(writeBytes(program(name), bytes));
    }
};

TEST_F(MaterialReferencesTest, UsagesNameTheProgramPageLocationAndKey)
{
    putProgram(QStringLiteral("spring.json"), fixture(QStringLiteral("program.json")));
    const QList<MaterialLibraryUsage> usages = service().findUsages(kOld);
    // Each usage names the program, the page, the element and the key. Missing page and element
    // names become placeholders, and a path in the program's own settings is labelled with the
    // settings name for both.
    const QList<MaterialLibraryUsage> expected = {
        {QStringLiteral("春季展"), QStringLiteral("首页"), QStringLiteral("页面背景"), QStringLiteral("source")},
        {QStringLiteral("春季展"), QStringLiteral("首页"), QStringLiteral("海报"), QStringLiteral("imageSource")},
        {QStringLiteral("春季展"), QStringLiteral("首页"), QStringLiteral("海报"), QStringLiteral("source")},
        {QStringLiteral("春季展"), QStringLiteral("未命名页面"), QStringLiteral("未命名组件"), QStringLiteral("source")},
        // "screensaverSources" holds it only as an array element: not a usage.
        {QStringLiteral("春季展"), QStringLiteral("节目设置"), QStringLiteral("节目设置"), QStringLiteral("source")},
    };
    EXPECT_EQ(usages, expected);
}

TEST_F(MaterialReferencesTest, UsagesSkipBackupsBrokenFilesAndListLegacyFirst)
{
    // Files ending .backup.json are skipped, an upper-case .JSON extension is not read, and both
    // invalid JSON and a null document are passed over silently.
    const QByteArray withPath = QStringLiteral(R"({"pages":[{"background":{"source":"%1"}}]})").arg(kOld).toUtf8();
    putProgram(QStringLiteral("a.backup.json"), withPath);
    putProgram(QStringLiteral("b.JSON"), withPath);
    putProgram(QStringLiteral("c.json"), "{not json");
    putProgram(QStringLiteral("d.json"), "null");
    ASSERT_TRUE(writeBytes(root() + QStringLiteral("/project.json"),
                           QStringLiteral(R"({"name":"旧节目","pages":[{"name":"p","background":{"source":"%1"}}]})")
                               .arg(kOld).toUtf8()));
    // The legacy project.json is reported before the programs folder.
    const QList<MaterialLibraryUsage> usages = service().findUsages(kOld);
    ASSERT_EQ(usages.size(), 2);
    EXPECT_EQ(usages[0].programName, QStringLiteral("旧节目"));
    // b.JSON is skipped, so the second usage must come from a program with no name, which gets the
    // placeholder.
    EXPECT_EQ(usages[1].programName, QStringLiteral("未命名节目"));

    // Invalid UTF-8 inside a name does not get skipped like a syntax error does. It stops the
    // whole search with a read failure naming the file.
    putProgram(QStringLiteral("e.json"), QByteArray("{\"name\":\"\xff\"}"));
    EXPECT_EQ(failureOf([&] { service().findUsages(kOld); }),
              QStringLiteral("FileOperationException: 读取文件失败：") + program(QStringLiteral("e.json")));
}

TEST_F(MaterialReferencesTest, RewriteKeepsKeyOrderAndLeavesOtherFilesByteForByte)
{
    putProgram(QStringLiteral("spring.json"), fixture(QStringLiteral("program.json")));
    const QByteArray backup = fixture(QStringLiteral("program.json"));
    putProgram(QStringLiteral("spring.backup.json"), backup);
    putProgram(QStringLiteral("broken.json"), "{\"source\": \"" + kOld.toUtf8() + "\"");
    const QByteArray untouched = QByteArray("{\n  \"id\": \"x\",\n  \"source\": \"other\"\n}\n");
    putProgram(QStringLiteral("other.json"), untouched);

    // Only spring.json is rewritten. The backup still holds kOld but is skipped, broken.json does
    // not parse, and other.json has no match.
    const int written = MaterialReferences::rewriteProgramFiles(
        m_storage, MaterialReferences::replacementsFor({{kOld, kNew}}));
    EXPECT_EQ(written, 1);
    // The expected fixture keeps the original key order, so rewriting must not reorder objects.
    EXPECT_EQ(readBytes(program(QStringLiteral("spring.json"))), fixture(QStringLiteral("program.rewritten.json")));
    EXPECT_EQ(readBytes(program(QStringLiteral("spring.backup.json"))), backup);
    EXPECT_EQ(readBytes(program(QStringLiteral("broken.json"))), "{\"source\": \"" + kOld.toUtf8() + "\"");
    EXPECT_EQ(readBytes(program(QStringLiteral("other.json"))), untouched);
}

TEST_F(MaterialReferencesTest, FolderRenameRewritesEveryMaterialInOnePass)
{
    put(QStringLiteral("image/旧/a.png"));
    put(QStringLiteral("image/旧/b.png"));
    putProgram(QStringLiteral("show.json"),
               R"({"a":"material_library/image/旧/a.png","b":["material_library/image/旧/b.png"]})");
    int calls = 0;
    QList<MaterialPathChange> seen;
    // The rewriter performs the real rewrite, so the file check below covers the whole path from
    // rename to programs.
    service().setReferenceRewriter([&](const QList<MaterialPathChange> &changes) {
        ++calls;
        seen = changes;
        MaterialReferences::rewriteProgramFiles(m_storage, MaterialReferences::replacementsFor(changes));
    });
    service().renameGroup(MaterialLibraryType::image, QStringLiteral("旧"), QStringLiteral("新"));
    // Both files of the folder arrive in a single call.
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[1].to, QStringLiteral("material_library/image/新/b.png"));
    // Rewriting replaces the path inside an array element too, even though findUsages does not
    // count array elements as usages.
    EXPECT_EQ(readBytes(program(QStringLiteral("show.json"))),
              R"({"a":"material_library/image/新/a.png","b":["material_library/image/新/b.png"]})");
}

TEST(ProjectRepositoryQueueTest, AJobRunsInItsTurnBetweenWrites)
{
    QTemporaryDir dir;
    StorageService storage([&] { return dir.path(); });
    storage.initialize();
    ProjectRepository repository(storage);
    // release keeps the first job busy so that the others must queue behind it.
    std::atomic<bool> release = false;
    std::atomic<bool> started = false;
    QStringList order;
    std::mutex orderMutex;
    const auto note = [&](const QString &what) {
        std::lock_guard lock(orderMutex);
        order << what;
    };
    QFuture<void> first = QtConcurrent::run([&] {
        repository.runInTurn([&] {
            started = true;
            while (!release)
                std::this_thread::yield();
            note(QStringLiteral("first"));
        });
    });
    // Waits until the first job holds the turn before queueing the second.
    while (!started)
        std::this_thread::yield();
    QFuture<void> second = QtConcurrent::run([&] { repository.runInTurn([&] { note(QStringLiteral("second")); }); });
    // The count includes the running job, so 2 means the second job is waiting.
    while (repository.queuedWrites() < 2)
        std::this_thread::yield();
    // Its place is taken now, on this thread: it runs after both.
    const ProjectPtr program = repository.createDefaultProject();
    // saveToLater takes its place in the queue during this call, behind the second job, and
    // returns a future for the save.
    QFuture<ProjectPtr> save = repository.saveToLater(dir.filePath(QStringLiteral("p.json")), *program);
    release = true;
    save.waitForFinished();
    first.waitForFinished();
    second.waitForFinished();
    // The jobs ran in submission order.
    EXPECT_EQ(order, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("p.json"))));
    // Every turn was released.
    EXPECT_EQ(repository.queuedWrites(), 0u);

    // A failing job releases its turn.
    EXPECT_THROW(repository.runInTurn([] { throw FileOperationException(QStringLiteral("x")); }),
                 FileOperationException);
    // If the failed job had kept its turn, this call would never run.
    repository.runInTurn([&] { note(QStringLiteral("after")); });
    EXPECT_EQ(order.last(), QStringLiteral("after"));
}

} // namespace
} // namespace orv::test
