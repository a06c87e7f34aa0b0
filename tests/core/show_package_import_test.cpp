/*
 * Tests importing show packages into a second, empty storage root. Valid packages are made by
 * exporting from a source storage with m_exporter. Damaged or hostile ones are built entry by
 * entry with craft and writeZip, which give raw control over names, sizes, compression and file
 * modes. expectRefused pairs each expected failure with before-and-after snapshots of the whole
 * target tree, so a refusal counts only if nothing was written. The cases cover round trips,
 * keeping stored files, bad entry names, oversized or false sizes, content not matching a digest
 * name, bad manifests or programs, foreign ids, free space, and running on a worker.
 */
#include "asset_test_program.h"
#include "core/errors/app_exceptions.h"
#include "core/services/json_service.h"
#include "core/services/show_package_service.h"
#include "core/services/storage_service.h"
#include "models/project_model.h"
#include "show_package_test_zip.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace orv;
using orv::test::failureOf;
using orv::test::RawZipEntry;
using orv::test::readBytes;
using orv::test::testProgram;
using orv::test::writeBytes;
using orv::test::writeZip;

namespace {

QString sha256Hex(const QByteArray &bytes)
{
    // The result is lowercase hex SHA-256, so kVideo and kImage are names whose content matches
    // their digest.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

const QByteArray kVideoBytes(200000, 'v');
const QString kVideo = "assets/videos/" + sha256Hex(kVideoBytes) + ".mp4";
const QByteArray kImageBytes = "png bytes";
const QString kImage = "assets/images/" + sha256Hex(kImageBytes) + ".png";
// A material library name with non-ASCII characters and no digest.
const QString kMaterial = "material_library/image/海报.png";

// Every file and folder below a directory with its size, to show that nothing changed.
QStringList snapshot(const QString &dir)
{
    QStringList list;
    // Hidden and system entries are included, so leftover dot-folders such as an .import-* staging
    // area would show up.
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // Each path is made relative by cutting off the dir prefix, and the size catches changed
        // content under an unchanged name.
        list.append(it.filePath().mid(dir.size()) + " " + QString::number(it.fileInfo().size()));
    }
    // Sorting makes two snapshots comparable whatever order the iterator walked in.
    list.sort();
    return list;
}

std::string text(const QString &value)
{
    return value.toStdString();
}

// The parameters let a test give a wrong version or type while the other fields stay valid.
Json validManifest(int version = 1, const std::string &type = "orvanta_show")
{
    return {{"type", type}, {"version", version}, {"projectId", "prog"}, {"projectName", "节目"},
            {"exportedAt", "2025-01-01T00:00:00.000Z"}};
}

class ShowPackageImportTest : public ::testing::Test
{
protected:
    ShowPackageImportTest()
    {
        // The source root holds the files the exported program refers to; the target root starts
        // empty.
        m_sourceStorage.initialize();
        m_storage.initialize();
        store(m_sourceStorage, kVideo, kVideoBytes);
        store(m_sourceStorage, kImage, kImageBytes);
        store(m_sourceStorage, kMaterial, "material");
    }

    static void store(const StorageService &storage, const QString &reference, const QByteArray &bytes)
    {
        const QString path = *storage.root() + "/" + reference;
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(writeBytes(path, bytes));
    }
    QString root() const { return *m_storage.root(); }
    QString package(const QString &name = "show.ovshow") const { return m_files.filePath(name); }

    std::shared_ptr<const ProjectModel> showProgram() const
    {
        // The program refers to a video, an image and a material file. Its only music is a network
        // stream, and its screensaver is the local image, so an import reports no music and one
        // screensaver source.
        return testProgram(Json::array({{{"type", "video"}, {"source", text(kVideo)}},
                                        {{"type", "image"}, {"source", text(kImage)}},
                                        {{"type", "image"}, {"source", text(kMaterial)}}}),
                           Json::object(),
                           Json{{"backgroundMusicSources", {"http://radio/live"}},
                                {"screensaverSources", {text(kImage)}}});
    }
    // A package of a valid program with the given extra entries after its two files.
    QString craft(std::vector<RawZipEntry> extra, const Json &manifest = validManifest())
    {
        // The extra entries follow a valid manifest and program, so any refusal comes from them.
        // Every call overwrites the same crafted.zip.
        std::vector<RawZipEntry> entries = {
            {"manifest.json", QByteArray::fromStdString(manifest.dump())},
            {"project.json", QByteArray::fromStdString(JsonService::encodeProject(*showProgram()))},
        };
        entries.insert(entries.end(), extra.begin(), extra.end());
        EXPECT_TRUE(writeZip(package("crafted.zip"), entries));
        return package("crafted.zip");
    }
    // The import fails with `failure`; nothing in or around the root changed.
    void expectRefused(const QString &file, const QString &failure)
    {
        const QStringList before = snapshot(m_base.path());
        EXPECT_EQ(failureOf([&] { m_packages.importNow(file); }), failure);
        EXPECT_EQ(snapshot(m_base.path()), before);
    }

    QTemporaryDir m_sourceBase;
    QTemporaryDir m_base;
    QTemporaryDir m_files;
    StorageService m_sourceStorage{[this] { return m_sourceBase.path(); }};
    StorageService m_storage{[this] { return m_base.path(); }};
    // Exports come from the source root while m_packages imports into the target root, so an
    // import cannot pick up files that are already there by accident.
    ShowPackageService m_exporter{m_sourceStorage};
    ShowPackageService m_packages{m_storage};
};

TEST_F(ShowPackageImportTest, AnExportedShowComesBackWithItsFilesAndProgram)
{
    const auto program = showProgram();
    m_exporter.exportNow(*program, package(), AppSettings());
    // This unrelated file in the target shows that an import does not clear existing assets.
    store(m_storage, "assets/images/other-program.png", "kept");

    const ShowPackageImportResult result = m_packages.importNow(package());
    EXPECT_EQ(result.project->toJson(), program->toJson());
    // updatedAt is compared separately, since it is expected to survive the round trip.
    EXPECT_EQ(result.project->updatedAt, program->updatedAt);
    // The only music source is a network stream, so none is reported.
    EXPECT_EQ(result.musicSources, QStringList());
    EXPECT_EQ(result.screensaverSources, QStringList{kImage});
    // The program is written both as project.json and as project.backup.json, byte for byte as
    // encodeProject produces it.
    for (const QString &file : {root() + "/project.json", root() + "/project.backup.json"})
        EXPECT_EQ(readBytes(file).toStdString(), JsonService::encodeProject(*program));
    EXPECT_EQ(readBytes(root() + "/" + kVideo), kVideoBytes);
    EXPECT_EQ(readBytes(root() + "/" + kImage), kImageBytes);
    EXPECT_EQ(readBytes(root() + "/" + kMaterial), QByteArray("material"));
    EXPECT_EQ(readBytes(root() + "/assets/images/other-program.png"), QByteArray("kept"));
    // No .import-* staging entry may remain in the root.
    EXPECT_EQ(QDir(root()).entryList({".import-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
}

TEST_F(ShowPackageImportTest, FilesAlreadyStoredAreKept)
{
    m_exporter.exportNow(*showProgram(), package(), AppSettings());
    // The same video is already stored under its name, while the material file holds different
    // content.
    store(m_storage, kVideo, kVideoBytes);
    store(m_storage, kMaterial, "the operator's own version");
    struct stat before {};
    ::stat(QFile::encodeName(root() + "/" + kVideo).constData(), &before);
    m_packages.importNow(package());
    struct stat after {};
    ::stat(QFile::encodeName(root() + "/" + kVideo).constData(), &after);
    // An unchanged inode shows the stored video was not rewritten, and the operator's material
    // keeps its own content.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(readBytes(root() + "/" + kMaterial), QByteArray("the operator's own version"));
}

TEST_F(ShowPackageImportTest, TheLibrarysOwnTagsAndTrashAreNotTakenFromAPackage)
{
    const QString tagsFile = "material_library/.metadata.json";
    const QString trashed = "material_library/.trash/1-x.png";
    // The package carries the library's metadata file and a trashed file beside real material;
    // only the material is expected to arrive.
    craft({{kMaterial.toUtf8(), "material"},
           {tagsFile.toUtf8(), R"({"version":1,"tags":{},"trash":{}})"},
           {trashed.toUtf8(), "trashed"}});

    m_packages.importNow(package("crafted.zip"));
    EXPECT_EQ(readBytes(root() + "/" + kMaterial), QByteArray("material"));
    EXPECT_FALSE(QFileInfo::exists(root() + "/" + tagsFile));
    EXPECT_FALSE(QFileInfo::exists(root() + "/material_library/.trash"));
}

TEST_F(ShowPackageImportTest, APackageRezippedByTheZipToolImportsTheSame)
{
    const QString zipTool = QStandardPaths::findExecutable("zip");
    if (zipTool.isEmpty())
        GTEST_SKIP() << "the zip tool is not installed";
    // The package is unpacked and zipped again by the external tool, which writes its own headers
    // and folder entries, to show that import does not depend on the exporter's layout.
    m_exporter.exportNow(*showProgram(), package(), AppSettings());
    const QString unpacked = m_files.filePath("unpacked");
    for (const auto &entry : orv::test::readZip(package())) {
        QDir().mkpath(QFileInfo(unpacked + "/" + entry.name).absolutePath());
        ASSERT_TRUE(writeBytes(unpacked + "/" + entry.name, entry.content));
    }
    QProcess zip;
    zip.setWorkingDirectory(unpacked);
    zip.start(zipTool, {"-q", "-r", package("rezipped.zip"), "manifest.json", "project.json",
                        "assets", "material_library"});
    ASSERT_TRUE(zip.waitForFinished());
    ASSERT_EQ(zip.exitCode(), 0);

    const ShowPackageImportResult result = m_packages.importNow(package("rezipped.zip"));
    EXPECT_EQ(result.project->toJson(), showProgram()->toJson());
    EXPECT_EQ(result.screensaverSources, QStringList{kImage});
    EXPECT_EQ(readBytes(root() + "/" + kVideo), kVideoBytes);
    EXPECT_EQ(readBytes(root() + "/" + kMaterial), QByteArray("material"));
}

TEST_F(ShowPackageImportTest, EntryNamesAreCheckedBeforeAnythingIsExtracted)
{
    const QByteArray evil = "evil";
    // Each bad entry is paired with the name the error must quote. The cases cover climbing out of
    // the root, absolute paths, Windows drive and backslash forms, names outside assets/ and
    // material_library/, a bare folder name, an unexpected directory entry, a symlink mode
    // (0120777), and a second project.json.
    const std::vector<std::pair<RawZipEntry, QString>> cases = {
        {{"../evil.txt", evil}, "../evil.txt"},
        {{"assets/../../evil.txt", evil}, "assets/../../evil.txt"},
        {{"assets/images/../x.png", evil}, "assets/images/../x.png"},
        {{"/abs", evil}, "/abs"},
        {{"/tmp/evil.txt", evil}, "/tmp/evil.txt"},
        {{"C:\\x", evil}, "C:\\x"},
        {{"..\\evil.txt", evil}, "..\\evil.txt"},
        {{"readme.txt", evil}, "readme.txt"},
        {{"programs/prog.json", evil}, "programs/prog.json"},
        {{"assets", evil}, "assets"},
        {{"other/", {}}, "other/"},
        {{"assets/images/link.png", "/etc/passwd", false, -1, 0120777}, "assets/images/link.png"},
        {{"project.json", "{}"}, "project.json"},
    };
    for (const auto &[entry, name] : cases) {
        SCOPED_TRACE(name.toStdString());
        expectRefused(craft({entry}), "RepositoryException: 节目包包含非法文件路径：" + name);
    }
    // A climbing entry would land beside the target root, so nothing may appear there.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(m_base.path()).absolutePath() + "/evil.txt"));
}

TEST_F(ShowPackageImportTest, SizesOutOfProportionAreRefusedBeforeExtraction)
{
    // 10 GB declared behind a few kilobytes of deflated data.
    expectRefused(craft({{"assets/videos/bomb.mp4", QByteArray(1 << 20, '\0'), true, 10LL << 30}}),
                  "RepositoryException: 节目包文件大小异常：assets/videos/bomb.mp4");

    // Everything declared must fit into the free space, and so must the package itself.
    std::int64_t free = 0;
    // The free-space lookup is injected, so each round sets how many bytes the root appears to
    // have.
    ShowPackageService tight(m_storage, [&](const QString &) { return free; });
    // A small package whose one entry unpacks to 100 kB.
    const QString small = craft({{"assets/images/a.png", QByteArray(100000, 'a'), true}});
    // The first value is smaller than even the package. The second holds the package with 1000
    // bytes to spare, but not the 100000 bytes the entry unpacks to, so both rounds are refused.
    for (const std::int64_t space : {std::int64_t(100), std::int64_t(QFileInfo(small).size() + 1000)}) {
        free = space;
        const QStringList before = snapshot(m_base.path());
        EXPECT_EQ(failureOf([&] { tight.importNow(small); }),
                  "RepositoryException: 存储空间不足，无法导入节目包");
        EXPECT_EQ(snapshot(m_base.path()), before);
    }
}

TEST_F(ShowPackageImportTest, ExtractionStopsWhereTheArchiveLiesAboutASize)
{
    // The headers declare 1000 bytes, the deflated data holds a megabyte.
    expectRefused(craft({{"assets/videos/lie.mp4", QByteArray(1 << 20, 'z'), true, 1000}}),
                  "RepositoryException: 节目包文件已损坏：assets/videos/lie.mp4");
}

TEST_F(ShowPackageImportTest, StoredAssetsMustHoldTheContentTheirNamesPromise)
{
    // This digest belongs to different bytes, so the name promises content the entry does not
    // have.
    const QString name = "assets/images/" + sha256Hex("other") + ".png";
    expectRefused(craft({{name.toUtf8(), "not the promised bytes"}}),
                  "RepositoryException: 节目包资源校验失败：" + name);
    // Names that are no digest are taken as they are.
    m_packages.importNow(craft({{"assets/images/logo.png", "logo"}}));
    EXPECT_EQ(readBytes(root() + "/assets/images/logo.png"), QByteArray("logo"));
}

TEST_F(ShowPackageImportTest, ManifestAndProgramAreChecked)
{
    const QString program = QString::fromStdString(JsonService::encodeProject(*showProgram()));
    int made = 0;
    // Each call writes checked-N.zip with exactly the given manifest and project bytes; the
    // counter gives every case its own file.
    const auto withProject = [&](const Json &manifest, const QByteArray &project) {
        const std::vector<RawZipEntry> entries = {
            {"manifest.json", QByteArray::fromStdString(manifest.dump())}, {"project.json", project}};
        const QString file = package(QString("checked-%1.zip").arg(++made));
        EXPECT_TRUE(writeZip(file, entries));
        return file;
    };
    const QByteArray valid = program.toUtf8();
    Json noHome = Json::parse(valid.toStdString());
    // homePageId points to no page.
    noHome["homePageId"] = "missing";
    Json foreign = Json::parse(valid.toStdString());
    // The first component claims to belong to a different page.
    foreign["pages"][0]["components"][0]["pageId"] = "p9";
    Json listIsText = validManifest();
    // A list field given as a plain string.
    listIsText["musicSources"] = "assets/audio/a.mp3";
    const std::vector<std::tuple<QString, QString>> cases = {
        {withProject(validManifest(2), valid), "RepositoryException: 节目包版本或类型不兼容"},
        {withProject(validManifest(1, "other_show"), valid), "RepositoryException: 节目包版本或类型不兼容"},
        {withProject({{"type", "orvanta_show"}, {"version", 1.0}}, valid),
         "RepositoryException: 节目包版本或类型不兼容"},
        {withProject(listIsText, valid), "RepositoryException: 节目包清单数据无效"},
        {withProject(validManifest(), R"({"id":"","pages":[]})"), "RepositoryException: 节目包项目数据无效"},
        {withProject(validManifest(), QByteArray::fromStdString(noHome.dump())),
         "RepositoryException: 节目包页面数据无效"},
        {withProject(validManifest(), QByteArray::fromStdString(foreign.dump())),
         "RepositoryException: 节目包组件数据无效"},
        {withProject(validManifest(), "{ not json"), "JsonDataException: JSON 格式无效"},
        {withProject(validManifest(), R"({"id":"p","x":1e400})"), "JsonDataException: JSON 格式无效"},
    };
    for (const auto &[file, failure] : cases) {
        SCOPED_TRACE(failure.toStdString());
        expectRefused(file, failure);
    }
    // A number beyond the double range is bad JSON like any other.
    EXPECT_TRUE(writeZip(package("huge-number.zip"),
                         {{"manifest.json", R"({"type":"orvanta_show","version":1,"n":1e400})"},
                          {"project.json", valid}}));
    expectRefused(package("huge-number.zip"), "JsonDataException: JSON 格式无效");
    // This package holds a manifest alone, so the required project entry is missing.
    EXPECT_TRUE(writeZip(package("no-project.zip"), {{"manifest.json", "{\"type\":\"orvanta_show\",\"version\":1}"}}));
    expectRefused(package("no-project.zip"), "RepositoryException: 节目包缺少文件：project.json");
    expectRefused(package("absent.ovshow"), "RepositoryException: 节目包不存在：" + package("absent.ovshow"));
    // A file that is not a zip fails while the archive is being read.
    EXPECT_TRUE(writeBytes(package("garbage.zip"), "not a zip"));
    expectRefused(package("garbage.zip"), "FileOperationException: 读取压缩包失败：" + package("garbage.zip"));
}

TEST_F(ShowPackageImportTest, ForeignIdsAndDeviceKeysAreNotTaken)
{
    Json object = showProgram()->toJson();
    // The id climbs out of the programs folder, and device keys sit inside the program settings.
    object["id"] = "../settings";
    object["programSettings"]["passwordHash"] = "set elsewhere";
    object["programSettings"]["storagePath"] = "/elsewhere";
    const std::vector<RawZipEntry> entries = {
        {"manifest.json", QByteArray::fromStdString(validManifest().dump())},
        {"project.json", QByteArray::fromStdString(object.dump())}};
    ASSERT_TRUE(writeZip(package("foreign.zip"), entries));
    const ShowPackageImportResult result = m_packages.importNow(package("foreign.zip"));
    // The imported program gets an id that programFile accepts, and both device keys are dropped.
    EXPECT_NE(result.project->id, "../settings");
    EXPECT_NO_THROW(m_storage.programFile(result.project->id));
    EXPECT_FALSE(result.project->programSettings->passwordHash.has_value());
    EXPECT_FALSE(result.project->programSettings->storagePath.has_value());
    EXPECT_EQ(result.project->name, "节目");
}

TEST_F(ShowPackageImportTest, RunsOnAWorkerAndReportsProgressOnTheCallersThread)
{
    // A 6 MiB video (6 << 20 bytes) makes extraction report several steps.
    store(m_sourceStorage, "assets/videos/big.mp4", QByteArray(6 << 20, 'v'));
    const auto program = testProgram(Json::array({{{"type", "video"}, {"source", "assets/videos/big.mp4"}}}));
    m_exporter.exportNow(*program, package(), AppSettings());
    auto future = m_packages.importProject(package());
    const orv::test::ProgressLog progress = orv::test::watchProgress(future);
    EXPECT_EQ(future.result().project->id, "prog");
    EXPECT_TRUE(progress.onCallerThread);
    ASSERT_GT(progress.values.size(), 2u);
    // Progress starts below 500, ends at 1000, and never goes back.
    EXPECT_LT(progress.values.front(), 500);
    EXPECT_EQ(progress.values.back(), 1000);
    EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end()));
}

TEST_F(ShowPackageImportTest, ImportNeedsAStorageRoot)
{
    m_exporter.exportNow(*showProgram(), package(), AppSettings());
    QTemporaryDir other;
    // This storage is never initialized, so the failure comes out of the future's result.
    StorageService uninitialised([&] { return other.path(); });
    ShowPackageService packages(uninitialised);
    EXPECT_EQ(failureOf([&] { packages.importProject(package()).result(); }),
              "StorageNotInitializedException: 存储服务尚未初始化");
}

} // namespace
