/*
 * Tests the settings service against a real storage root in a temporary folder: reading a missing,
 * damaged or unreadable settings file, saving and reading back, setting a damaged file aside under
 * a stamped name, failed writes, concurrent updates, and the thread on which changes are
 * announced. The fixture initializes storage first and records every settingsChanged value, so
 * each test can count publications. The service's clock is pinned to kStamp, so the name of the
 * set-aside copy is known in advance. Most tests call initialize before save, but one saves
 * without reading first, to show the old file is still checked.
 */
#include "core/services/json_service.h"
#include "core/services/settings_service.h"
#include "core/services/storage_service.h"
#include "support/print_capture.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <thread>

using namespace orv;
using orv::test::failureOf;
using orv::test::readBytes;
using orv::test::writeBytes;

namespace {

const Timestamp kStamp = *Timestamp::parse("2026-03-01T08:15:30.250Z");
// This is the name the service is expected to give the set-aside copy when its clock returns
// kStamp: the stamp with colons and dot turned into hyphens, placed between settings.corrupted.
// and .json.
const QString kAsideName = "settings.corrupted.2026-03-01T08-15-30-250Z.json";

class SettingsServiceTest : public ::testing::Test
{
protected:
    SettingsServiceTest()
    {
        // The root must exist before any service call, because services on uninitialized storage
        // throw StorageNotInitializedException, as WithoutStorageRootNothingHappens shows.
        m_storage.initialize();
        // Every published value is kept in order, so tests can count announcements and compare
        // pointers with settings() to show the announced value is the held one.
        QObject::connect(&m_service, &SettingsService::settingsChanged,
                         [this](const SettingsPtr &s) { m_published.push_back(s); });
    }

    // Dereferenced without a check, so this is valid only after m_storage.initialize().
    QString root() const { return *m_storage.root(); }
    QString file(const QString &name = QStringLiteral("settings.json")) const
    {
        return root() + QLatin1Char('/') + name;
    }
    // Sorted by name, so the set-aside copy lists before settings.json.
    QStringList rootFiles() const { return QDir(root()).entryList(QDir::Files, QDir::Name); }

    // Makes the next atomic write of settings.json fail: a read-only folder, or, where
    // permissions do not stop this user, a folder in the side file's place.
    void blockWrites()
    {
        QFile::setPermissions(root(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QFile probe(file("probe"));
        // If the probe opens, permissions do not bind this user. The folder is then made writable
        // again, and a directory is planted where the temporary side file settings.json.tmp would
        // go.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            QFile::setPermissions(root(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ExeOwner);
            ASSERT_TRUE(QDir().mkpath(file("settings.json.tmp/x")));
        }
    }

    // Several fields differ from the defaults, including a non-ASCII program id, so a round trip
    // exercises UTF-8 and more than one value type.
    static AppSettings changed()
    {
        AppSettings s;
        s.themePreference = AppThemePreference::light;
        s.passwordHash = QStringLiteral("abc");
        s.currentProgramId = QStringLiteral("节目-1");
        s.musicVolume = 0.25;
        s.backgroundMusicSources = {QStringLiteral("assets/audio/a.mp3")};
        s.scheduledShutdownEnabled = true;
        return s;
    }

    // Declaration order matters: m_dir is built before m_storage, whose lambda reads its path, and
    // m_storage before m_service, which holds it.
    QTemporaryDir m_dir;
    StorageService m_storage{[this] { return m_dir.path(); }};
    SettingsService m_service{m_storage, [] { return kStamp; }};
    std::vector<SettingsPtr> m_published;
};

TEST_F(SettingsServiceTest, MissingFileGivesDefaultsAndCreatesNothing)
{
    // Before initialize nothing is held, yet effectiveSettings still falls back to the defaults.
    EXPECT_EQ(m_service.settings(), nullptr);
    EXPECT_EQ(*m_service.effectiveSettings(), AppSettings{});
    m_service.initialize();
    // initialize publishes once even when there is no file, and it writes none.
    ASSERT_EQ(m_published.size(), 1u);
    EXPECT_EQ(*m_published[0], AppSettings{});
    EXPECT_EQ(m_service.settings(), m_published[0]);
    EXPECT_FALSE(QFileInfo::exists(file()));
}

TEST_F(SettingsServiceTest, SavedSettingsReadBackInANewInstance)
{
    m_service.initialize();
    m_service.save(changed());
    EXPECT_EQ(*m_service.settings(), changed());
    // There are two publications: one from initialize and one from save.
    EXPECT_EQ(m_published.size(), 2u);
    // Compact JSON, every key in order.
    EXPECT_EQ(readBytes(file()), QByteArray::fromStdString(changed().toJson().dump()));

    // A second service on the same storage reads what the first wrote. Only settings.json remains,
    // so no temporary side file is left behind.
    SettingsService again(m_storage);
    again.initialize();
    EXPECT_EQ(*again.settings(), changed());
    EXPECT_EQ(rootFiles(), QStringList{"settings.json"});
}

TEST_F(SettingsServiceTest, UnusableFileGivesDefaultsAndIsSetAsideBeforeTheNextSave)
{
    // The four cases are valid JSON of the wrong shape, broken JSON, bytes that are not UTF-8, and
    // a key of the wrong type.
    const QByteArray contents[] = {
        QByteArray("[1,2,3]"),
        QByteArray("not json {"),
        QByteArray("{\"theme\":\"light\",\xff\xfe}"),         // not UTF-8
        QByteArray(R"({"theme":"light","passwordHash":5})"), // refused by the reader
    };
    for (const QByteArray &content : contents) {
        // The previous round's copy is removed, so each round shows its own content being set
        // aside.
        QFile::remove(file(kAsideName));
        ASSERT_TRUE(writeBytes(file(), content));
        SettingsService service(m_storage, [] { return kStamp; });
        service.initialize();
        EXPECT_EQ(*service.settings(), AppSettings{}) << content.constData();
        // Reading leaves the bad file untouched and creates nothing; only the first save makes the
        // copy.
        EXPECT_EQ(readBytes(file()), content);
        EXPECT_EQ(rootFiles(), QStringList{"settings.json"});

        service.save(changed());
        EXPECT_EQ(rootFiles(), (QStringList{kAsideName, "settings.json"}));
        EXPECT_EQ(readBytes(file(kAsideName)), content);
        // A second save by the same service copies nothing again: the aside copy still holds the
        // original bad bytes, and the file count stays at two.
        service.save(AppSettings{});
        EXPECT_EQ(readBytes(file(kAsideName)), content);
        EXPECT_EQ(rootFiles().size(), 2);
    }
}

TEST_F(SettingsServiceTest, SaveWithoutReadingStillSetsAsideAnUnusableFile)
{
    ASSERT_TRUE(writeBytes(file(), "garbage"));
    // This service was never initialized, yet save still inspects the current file and copies it
    // aside before replacing it.
    m_service.save(changed());
    EXPECT_EQ(readBytes(file(kAsideName)), "garbage");

    // A usable file is simply replaced.
    SettingsService other(m_storage, [] { return kStamp; });
    QFile::remove(file(kAsideName));
    // The file now holds valid JSON from the save above, so this save replaces it without making a
    // copy.
    other.save(AppSettings{});
    EXPECT_EQ(rootFiles(), QStringList{"settings.json"});
}

TEST_F(SettingsServiceTest, FailedSaveKeepsThePublishedSettings)
{
    m_service.initialize();
    m_service.save(changed());
    blockWrites();
    AppSettings next = changed();
    next.musicVolume = 0.75;
    // failureOf gives the thrown exception as text: its type name, then a message that ends with
    // the target path.
    EXPECT_EQ(failureOf([&] { m_service.save(next); }),
              "FileOperationException: 原子写入失败：" + file());
    // The held value and the publication count stay those of the last good save.
    EXPECT_EQ(*m_service.settings(), changed());
    EXPECT_EQ(m_published.size(), 2u);
    // Write permission is restored so that the fixture's temporary directory can be removed
    // afterwards.
    QFile::setPermissions(root(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readBytes(file()), QByteArray::fromStdString(changed().toJson().dump()));
}

TEST_F(SettingsServiceTest, NumberBeyondTheDoubleRangeIsReportedAsBadJson)
{
    ASSERT_TRUE(writeBytes(file(), R"({"musicVolume":1e400})"));
    orv::test::PrintCapture printed;
    m_service.initialize();
    EXPECT_EQ(*m_service.settings(), AppSettings{});
    EXPECT_EQ(printed.lines, QStringList{"设置文件无法使用，已改用默认设置：" + file()
                                         + "（JsonDataException: JSON 格式无效）"});
}

TEST_F(SettingsServiceTest, ADamagedFileIsSetAsideOnceHoweverManySavesFail)
{
    // Every save gets its own stamp, so each copy would have a name of its own.
    qint64 tick = 0;
    // Each call moves the clock 1000 microseconds further, so every save would produce a distinct
    // aside name if it copied again.
    SettingsService service(m_storage, [&tick] {
        return Timestamp::fromMicroseconds(kStamp.microsecondsSinceEpoch() + 1000 * ++tick);
    });
    ASSERT_TRUE(writeBytes(file(), "{ damaged"));
    service.initialize();
    // The write of settings.json fails (as on a full disk); copying aside still works.
    ASSERT_TRUE(QDir().mkpath(file("settings.json.tmp/x")));
    for (int attempt = 0; attempt < 6; ++attempt)
        EXPECT_FALSE(failureOf([&] { service.save(changed()); }).isEmpty());
    const auto asideCopies = [this] {
        return QDir(root()).entryList({"settings.corrupted.*.json"}, QDir::Files);
    };
    // When more than one copy exists, the names found are printed.
    ASSERT_EQ(asideCopies().size(), 1) << asideCopies().join(' ').toStdString();
    EXPECT_EQ(readBytes(file(asideCopies().front())), "{ damaged");

    // Once the disk has room again the save goes through, still with that one copy.
    ASSERT_TRUE(QDir(file("settings.json.tmp")).removeRecursively());
    service.save(changed());
    EXPECT_EQ(readBytes(file()), QByteArray::fromStdString(changed().toJson().dump()));
    EXPECT_EQ(asideCopies().size(), 1);

    // Damaged again later: that new content is set aside too.
    ASSERT_TRUE(writeBytes(file(), "{ damaged again"));
    // A fresh service has made no copy yet, so its first save copies the newly damaged content
    // under a later stamp, which gives a second name.
    SettingsService later(m_storage, [&tick] {
        return Timestamp::fromMicroseconds(kStamp.microsecondsSinceEpoch() + 1000 * ++tick);
    });
    later.initialize();
    later.save(changed());
    EXPECT_EQ(asideCopies().size(), 2);
}

TEST_F(SettingsServiceTest, WithoutStorageRootNothingHappens)
{
    StorageService unset([this] { return m_dir.path(); });
    SettingsService service(unset);
    int published = 0;
    QObject::connect(&service, &SettingsService::settingsChanged, [&] { ++published; });
    const QString expected = "StorageNotInitializedException: 存储服务尚未初始化";
    // Every entry point fails with the same exception, and none of them publishes or sets a value.
    EXPECT_EQ(failureOf([&] { service.settingsFile(); }), expected);
    EXPECT_EQ(failureOf([&] { service.initialize(); }), expected);
    EXPECT_EQ(failureOf([&] { service.save({}); }), expected);
    EXPECT_EQ(published, 0);
    EXPECT_EQ(service.settings(), nullptr);
}

TEST_F(SettingsServiceTest, UnreadableFileFailsInitialize)
{
    ASSERT_TRUE(writeBytes(file(), "{}"));
    QFile::setPermissions(file(), {});
    QFile probe(file());
    // If the owner can still open the file, the read failure cannot be produced, so the test is
    // skipped.
    if (probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "permissions do not stop this user from reading";
    // An unreadable file is not treated like a damaged one: initialize throws instead of falling
    // back to the defaults.
    EXPECT_EQ(failureOf([&] { m_service.initialize(); }),
              "FileOperationException: 读取文件失败：" + file());
    EXPECT_EQ(m_service.settings(), nullptr);
}

TEST_F(SettingsServiceTest, ConcurrentUpdatesAreSerialised)
{
    m_service.initialize();
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 10; ++i) {
                // Each update maps the current value to the next one. With 6 threads doing 10
                // appends each, 60 entries remain only if every update sees the result of the one
                // before it.
                m_service.update([&](const AppSettings &current) {
                    AppSettings next = current;
                    next.screensaverSources.append(QStringLiteral("%1-%2").arg(t).arg(i));
                    return next;
                });
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    // No change is lost, and the file holds what was published last.
    EXPECT_EQ(m_service.settings()->screensaverSources.size(), 60);
    // Reading back through a new service shows that the file matches the value held in memory.
    SettingsService reread(m_storage);
    reread.initialize();
    EXPECT_EQ(*reread.settings(), *m_service.settings());
}

TEST_F(SettingsServiceTest, ValuePublishedByAWorkerIsAnnouncedOnTheServiceThread)
{
    AppSettings stored = changed();
    writeBytes(file(), QByteArray::fromStdString(JsonService::encodeCompact(stored.toJson())));
    QList<QThread *> announcedOn;
    // This second observer, connected after the fixture's, records the thread of each
    // announcement.
    QObject::connect(&m_service, &SettingsService::settingsChanged,
                     [&](const SettingsPtr &) { announcedOn << QThread::currentThread(); });

    // The worker has no event loop, so the announcement waits for the thread the service was
    // created on.
    std::thread worker([this] { m_service.initialize(); });
    worker.join();
    // The value is there at once for the worker's next steps; observers hear of it later.
    ASSERT_TRUE(m_service.settings());
    EXPECT_EQ(m_service.settings()->themePreference, AppThemePreference::light);
    EXPECT_TRUE(announcedOn.isEmpty());

    // Delivering the queued call here runs both observers once, on this thread.
    QCoreApplication::processEvents();
    EXPECT_EQ(announcedOn, QList<QThread *>{QThread::currentThread()});
    ASSERT_EQ(m_published.size(), 1u);
    EXPECT_EQ(m_published.front(), m_service.settings());
}

} // namespace
