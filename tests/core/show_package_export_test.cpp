/*
 * Tests exporting a program as a show package: a zip archive whose first entries are manifest.json
 * and project.json, followed by each local media file the program refers to. The fixture stores a
 * large video, a music file and a screensaver image in a temporary storage root. Each test builds
 * a program with testProgram, exports it with exportNow or exportProject, and reads the archive
 * back with readZip. The checks cover entry order, manifest keys, compression, which files are
 * packed or left out, and that failures leave an existing target untouched.
 */
#include "asset_test_program.h"
#include "core/errors/app_exceptions.h"
#include "core/services/show_package_service.h"
#include "core/services/storage_service.h"
#include "models/project_model.h"
#include "show_package_test_zip.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace orv;
using orv::test::failureOf;
using orv::test::readBytes;
using orv::test::readZip;
using orv::test::testProgram;
using orv::test::writeBytes;

namespace {

// These are local references in the forms the store uses: 64-character names under assets/, and a
// material library path.
const QString kVideo = "assets/videos/" + QString(64, 'a') + ".mp4";
const QString kMusic = "assets/audio/" + QString(64, 'b') + ".mp3";
const QString kSaver = "material_library/image/saver.png";

class ShowPackageExportTest : public ::testing::Test
{
protected:
    ShowPackageExportTest()
    {
        m_storage.initialize();
        // The 300000 repeated bytes would deflate very well, so a stored size equal to the content
        // size below shows that no deflate was applied.
        store(kVideo, QByteArray(300000, 'v'));
        store(kMusic, "music bytes");
        store(kSaver, "saver bytes");
    }

    QString root() const { return *m_storage.root(); }
    void store(const QString &reference, const QByteArray &bytes)
    {
        const QString path = root() + "/" + reference;
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(writeBytes(path, bytes));
    }
    // Its out/ folder does not exist yet, so the successful exports must create it.
    QString target() const { return m_out.filePath("out/show.ovshow"); }
    QStringList names(const std::vector<orv::test::ReadEntry> &entries) const
    {
        QStringList list;
        for (const auto &entry : entries)
            list.append(entry.name);
        return list;
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_out;
    StorageService m_storage{[this] { return m_dir.path(); }};
    ShowPackageService m_packages{m_storage};
};

TEST_F(ShowPackageExportTest, PacksEachLocalFileOnceAfterManifestAndProgram)
{
    // The same video appears three times, once padded with spaces, beside network and RTSP
    // sources; only one copy of the file is expected in the archive.
    const auto program = testProgram(Json::array({
        {{"type", "video"}, {"source", kVideo.toStdString()}},
        {{"type", "image"}, {"source", "https://example.com/a.png"}, {"sourceType", "network"}},
        {{"type", "videoCarousel"}, {"videos", {" " + kVideo.toStdString() + " "}}},
        {{"type", "videoWall"}, {"videos", {kVideo.toStdString(), "rtsp://cam/1"}}},
    }));
    const ShowPackageExportResult result = m_packages.exportNow(*program, target(), AppSettings());
    EXPECT_EQ(result.target, target());
    EXPECT_TRUE(result.leftOut.isEmpty());
    const auto entries = readZip(target());
    ASSERT_EQ(names(entries), QStringList({"manifest.json", "project.json", kVideo}));

    const Json manifest = Json::parse(entries[0].content.toStdString());
    std::vector<std::string> keys;
    for (const auto &item : manifest.items())
        keys.push_back(item.key());
    // Keys are compared in order, so the manifest writer must keep insertion order.
    EXPECT_EQ(keys, (std::vector<std::string>{"type", "version", "projectId", "projectName", "exportedAt"}));
    EXPECT_EQ(manifest["type"], "orvanta_show");
    EXPECT_TRUE(manifest["version"].is_number_integer());
    EXPECT_EQ(manifest["version"], 1);
    EXPECT_EQ(manifest["projectId"], "prog");
    EXPECT_TRUE(Timestamp::parse(manifest["exportedAt"].get<std::string>()).has_value());
    // A space-free manifest shows it is written compact.
    EXPECT_FALSE(entries[0].content.contains(' '));

    // Parsing the packed project and serialising it again gives the program's own JSON, so nothing
    // is lost in the archive.
    EXPECT_EQ(ProjectModel::fromJson(Json::parse(entries[1].content.toStdString()))->toJson(),
              program->toJson());
    EXPECT_EQ(entries[2].content, readBytes(root() + "/" + kVideo));
    // Media stored as they are; only the JSON is compressed.
    EXPECT_EQ(entries[2].compressedSize, entries[2].content.size());
    EXPECT_LT(entries[1].compressedSize, entries[1].content.size());
    // The archive goes to a .tmp side file first, and none may remain after success.
    EXPECT_FALSE(QFileInfo::exists(target() + ".tmp"));
}

TEST_F(ShowPackageExportTest, MusicAndScreensaverComeFromTheProgramsOwnSettingsElseTheGlobalOnes)
{
    // These program settings carry device keys and two music sources, one local and one network.
    const Json own = {{"backgroundMusicSources", {kMusic.toStdString(), "http://radio/stream"}},
                      {"passwordHash", "secret"},
                      {"currentProgramId", "prog"},
                      {"storagePath", "/data"}};
    const auto withOwn = testProgram(Json::array(), Json::object(), own);
    AppSettings global;
    global.screensaverSources = {kSaver, "https://x/y.png"};
    global.passwordHash = "global";

    // With its own music present, only the local music file is packed, and the global screensaver
    // is neither packed nor listed.
    m_packages.exportNow(*withOwn, target(), global);
    auto entries = readZip(target());
    EXPECT_EQ(names(entries), QStringList({"manifest.json", "project.json", kMusic}));
    Json manifest = Json::parse(entries[0].content.toStdString());
    EXPECT_EQ(manifest["musicSources"], Json::array({kMusic.toStdString()}));
    EXPECT_FALSE(manifest.contains("screensaverSources"));
    // The device's own keys stay at home; the rest of the settings travel.
    const Json settings = Json::parse(entries[1].content.toStdString())["programSettings"];
    EXPECT_FALSE(settings.contains("passwordHash"));
    EXPECT_FALSE(settings.contains("currentProgramId"));
    EXPECT_FALSE(settings.contains("storagePath"));
    EXPECT_EQ(settings["backgroundMusicSources"][1], "http://radio/stream");

    // A program without its own settings falls back to the global screensaver list, minus its
    // network entry.
    m_packages.exportNow(*testProgram(Json::array()), target(), global);
    entries = readZip(target());
    EXPECT_EQ(names(entries), QStringList({"manifest.json", "project.json", kSaver}));
    manifest = Json::parse(entries[0].content.toStdString());
    EXPECT_FALSE(manifest.contains("musicSources"));
    EXPECT_EQ(manifest["screensaverSources"], Json::array({kSaver.toStdString()}));
    // A program with no settings of its own gets no programSettings key at all.
    EXPECT_FALSE(Json::parse(entries[1].content.toStdString()).contains("programSettings"));
}

TEST_F(ShowPackageExportTest, FilesThatCannotBePackedAreReportedToTheCaller)
{
    // This file exists but lies outside assets/ and material_library/, so it is expected to be
    // left out like a missing file.
    store("loose/intro.png", "outside the store");
    const auto program = testProgram(Json::array({
        {{"type", "image"}, {"source", "assets/images/gone.png"}},
        {{"type", "image"}, {"source", "loose/intro.png"}},
        {{"type", "video"}, {"source", kVideo.toStdString()}},
    }));
    const ShowPackageExportResult result = m_packages.exportNow(*program, target(), AppSettings());
    // leftOut keeps program order, and the export still succeeds with the remaining files.
    EXPECT_EQ(result.leftOut, QStringList({"assets/images/gone.png", "loose/intro.png"}));
    EXPECT_EQ(names(readZip(target())), QStringList({"manifest.json", "project.json", kVideo}));
}

TEST_F(ShowPackageExportTest, ARefusedReferenceFailsBeforeTheTargetIsTouched)
{
    // An absolute path and a relative one climbing out of the root must each make the whole export
    // fail.
    const QString absolute = m_out.filePath("elsewhere/a.png");
    store(kVideo, "v");
    QDir().mkpath(QFileInfo(target()).absolutePath());
    ASSERT_TRUE(writeBytes(target(), "previous package"));
    for (const QString &source : {absolute, QString("../../escape.png")}) {
        const auto program = testProgram(Json::array({
            {{"type", "video"}, {"source", kVideo.toStdString()}},
            {{"type", "image"}, {"source", source.toStdString()}},
        }));
        // The refused reference follows the video, yet the target keeps its old content and no
        // .tmp file appears, so references are checked before any writing.
        EXPECT_EQ(failureOf([&] { m_packages.exportNow(*program, target(), AppSettings()); }),
                  "InvalidStoragePathException: 非法存储路径 " + source);
        EXPECT_EQ(readBytes(target()), QByteArray("previous package"));
        EXPECT_FALSE(QFileInfo::exists(target() + ".tmp"));
    }
}

TEST_F(ShowPackageExportTest, AFailedWriteLeavesTheTargetAsItWas)
{
    const auto program = testProgram(Json::array({{{"type", "video"}, {"source", kVideo.toStdString()}}}));
    QDir().mkpath(QFileInfo(target()).absolutePath());
    ASSERT_TRUE(writeBytes(target(), "previous package"));
    // A folder in the place of the temporary archive.
    ASSERT_TRUE(QDir().mkpath(target() + ".tmp/inner"));
    // The failure to create the temporary archive surfaces as FileOperationException, and the
    // previous package survives.
    EXPECT_TRUE(failureOf([&] { m_packages.exportNow(*program, target(), AppSettings()); })
                    .startsWith("FileOperationException: "));
    EXPECT_EQ(readBytes(target()), QByteArray("previous package"));
}

TEST_F(ShowPackageExportTest, CollectsEveryMediaFieldInPageAndComponentOrder)
{
    // Every media-bearing field of every component kind appears here, plus a page background
    // passed as the second argument. Blank values, network-typed sources, device URIs and text
    // content must not be collected.
    const auto program = testProgram(
        Json::array({
            {{"type", "image"}, {"source", "i/image.png"}},
            {{"type", "image"}, {"source", "i/net-typed.png"}, {"sourceType", "network"}},
            {{"type", "audio"}, {"source", "a/audio.mp3"}},
            {{"type", "pdf"}, {"source", "d/doc.pdf"}},
            {{"type", "hotspotMap"}, {"source", "i/map.png"}},
            {{"type", "button"}, {"imageSource", "i/button.png"}},
            {{"type", "survey"}, {"backgroundImage", "i/survey.png"}},
            {{"type", "imageTextDetail"},
             {"cover", "i/cover.png"},
             {"blocks",
              {{{"type", "image"}, {"imageSource", " "}, {"content", "i/block-content.png"}},
               {{"type", "images"}, {"images", {"i/g1.png", "i/g2.png"}}},
               {{"type", "imageText"}, {"imageSource", "i/image-text.png"}},
               {{"type", "video"}, {"content", "v/block.mp4"}},
               {{"type", "text"}, {"content", "not a file"}}}}},
            {{"type", "timeline"}, {"entries", {{{"image", "i/timeline.png"}}}}},
            {{"type", "videoWall"}, {"videos", {"v/wall.mp4"}}},
            {{"type", "videoCarousel"}, {"videos", {"v/carousel.mp4"}}},
            {{"type", "imageCarousel"}, {"images", {"i/carousel.png", "i/image.png"}}},
            {{"type", "photoWall"}, {"images", {"i/photo.png"}}},
            {{"type", "pageFlip"}, {"pages", {"i/flip.png"}}},
            {{"type", "mixedCarousel"}, {"sources", {"v/mixed.mp4", "AV://dshow:video=cam"}}},
            {{"type", "weather"}, {"configuration", {{"source", "i/extension.png"}}}},
            {{"type", "text"}, {"content", "i/text-is-not-media.png"}},
        }),
        {{"type", "image"}, {"source", "i/background.png"}});
    // The background comes first, then components in page order; i/image.png is listed once
    // although imageCarousel repeats it.
    EXPECT_EQ(ShowPackageService::collectLocalAssetPaths(*program),
              QStringList({"i/background.png", "i/image.png", "a/audio.mp3", "d/doc.pdf", "i/map.png",
                           "i/button.png", "i/survey.png", "i/cover.png", "i/block-content.png",
                           "i/g1.png", "i/g2.png", "i/image-text.png", "v/block.mp4",
                           "i/timeline.png", "v/wall.mp4", "v/carousel.mp4", "i/carousel.png",
                           "i/photo.png", "i/flip.png", "v/mixed.mp4", "i/extension.png"}));

    // A configuration source that is a number instead of a string throws JsonDataException, both
    // when collecting and when exporting.
    const auto broken = testProgram(Json::array({{{"type", "svg"}, {"configuration", {{"source", 5}}}}}));
    EXPECT_THROW(ShowPackageService::collectLocalAssetPaths(*broken), JsonDataException);
    EXPECT_THROW(m_packages.exportNow(*broken, target(), AppSettings()), JsonDataException);
}

TEST_F(ShowPackageExportTest, RunsOnAWorkerAndReportsProgressOnTheCallersThread)
{
    // 8 << 20 bytes, that is 8 MiB, is enough to give several progress reports.
    store("assets/videos/big.mp4", QByteArray(8 << 20, 'x'));
    const auto program = testProgram(Json::array({{{"type", "video"}, {"source", "assets/videos/big.mp4"}}}));
    auto future = m_packages.exportProject(program, target(), AppSettings());
    // watchProgress records each progress value and whether it arrived on this thread.
    const orv::test::ProgressLog progress = orv::test::watchProgress(future);
    EXPECT_EQ(future.result().target, target());
    EXPECT_TRUE(progress.onCallerThread);
    ASSERT_FALSE(progress.values.empty());
    // Progress ends at exactly 1000 and never goes back.
    EXPECT_EQ(progress.values.back(), 1000);
    EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end()));

    const auto failing = testProgram(Json::array({{{"type", "image"}, {"source", "/abs.png"}}}));
    // An error raised on the worker is rethrown with its own type when the result is taken.
    EXPECT_THROW(m_packages.exportProject(failing, target(), AppSettings()).result(),
                 InvalidStoragePathException);
}

} // namespace
