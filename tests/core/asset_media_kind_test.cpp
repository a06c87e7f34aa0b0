/*
 * Tests the static helpers that classify a media source string: kind by file extension, URL
 * scheme, the store folder for each kind, and whether a source is a network or capture address. It
 * also tests how the asset repository resolves a reference to an absolute path under the storage
 * root. Inputs are trimmed, and schemes and extensions are compared without regard to case.
 */
#include "core/repositories/asset_repository.h"
#include "core/services/media_service.h"
#include "core/services/storage_service.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace orv;
using orv::test::failureOf;

namespace {

TEST(MediaKindTest, DetectsTheKindByTheLowerCasedExtension)
{
    // The extension comes from the last path segment after trimming. A query and fragment are
    // removed only from URLs, so "folder.jpg/file" and ".png" have no kind while "show #1.mp4" is
    // a video.
    const std::vector<std::pair<QString, MediaKind>> cases = {
        {"https://cdn.example.com/v/clip.mp4?token=1#t=5", MediaKind::video},
        {"assets/documents/slides.pptx", MediaKind::presentation},
        {"", MediaKind::unknown},
        {"   ", MediaKind::unknown},
        {" movie.MKV ", MediaKind::video},
        {"photo.JPEG", MediaKind::image},
        {"a.webp", MediaKind::image},
        {"song.opus", MediaKind::audio},
        {"report.docx", MediaKind::word},
        {"manual.pdf", MediaKind::pdf},
        {"notes.txt", MediaKind::unknown},
        {"folder.jpg/file", MediaKind::unknown},
        {".png", MediaKind::unknown},
        {"C:\\my.photos\\a.PNG", MediaKind::image},
        // In a file name "#" and "?" are plain characters.
        {"/media/show #1.mp4", MediaKind::video},
        {"rtsp://camera.local/stream", MediaKind::unknown},
    };
    for (const auto &[source, kind] : cases)
        EXPECT_EQ(MediaService::detectKind(source), kind) << source.toStdString();
}

TEST(MediaKindTest, ReadsTheSchemeFromTheTextAlone)
{
    // A scheme must start with a letter and contain only ASCII, and a single drive letter such as
    // "C:" does not count as one.
    const std::vector<std::pair<QString, QString>> cases = {
        {" HTTPS://x/a.png", "https"}, {"av://dshow:video=A", "av"}, {"dshow://video=B", "dshow"},
        {"C:\\media\\a.png", ""},  {"c:/media/a.png", ""},        {"assets/images/a.png", ""},
        {"/abs/a.png", ""},            {"1x://y", ""},                {"页面:x", ""},
    };
    for (const auto &[source, scheme] : cases)
        EXPECT_EQ(MediaService::urlScheme(source), scheme) << source.toStdString();
}

TEST(MediaKindTest, KindsMapToTheirStoreFolders)
{
    EXPECT_EQ(MediaService::assetDirectoryFor(MediaKind::image), AssetDirectory::images);
    EXPECT_EQ(MediaService::assetDirectoryFor(MediaKind::video), AssetDirectory::videos);
    EXPECT_EQ(MediaService::assetDirectoryFor(MediaKind::audio), AssetDirectory::audio);
    for (const MediaKind kind : {MediaKind::pdf, MediaKind::word, MediaKind::presentation})
        EXPECT_EQ(MediaService::assetDirectoryFor(kind), AssetDirectory::documents);
    // An unknown kind has no store folder.
    EXPECT_EQ(MediaService::assetDirectoryFor(MediaKind::unknown), std::nullopt);
}

TEST(MediaKindTest, TellsNetworkAndCaptureSourcesFromFiles)
{
    // Only http, https, rtsp, rtmp, av and dshow count as network sources, in any case. rtsps and
    // ftp do not.
    const std::vector<std::pair<QString, bool>> cases = {
        {" HTTP://x", true},
        {"https://example.com/a.png", true},
        {"rtsp://10.0.0.5/live", true},
        {"RTMP://host/app", true},
        {"av://dshow:video=A", true},
        {"dshow://video=USB Camera", true},
        {"rtsps://x", false},
        {"ftp://host/a.png", false},
        {"/abs", false},
        {"C:\\media\\a.png", false},
        {"assets/images/a.png", false},
        {"", false},
    };
    for (const auto &[source, network] : cases)
        EXPECT_EQ(AssetRepository::isNetworkSource(source), network) << source.toStdString();
}

TEST(MediaKindTest, ResolvesFilesInsideTheRootAndLeavesAddressesAlone)
{
    QTemporaryDir dir;
    StorageService storage([&] { return dir.path(); });
    AssetRepository assets(storage);
    // Resolving needs an initialised root and throws before `initialize`.
    EXPECT_EQ(failureOf([&] { assets.resolveAssetPath("assets/images/a.png"); }),
              "StorageNotInitializedException: 存储服务尚未初始化");
    storage.initialize();
    const QString root = *storage.root();
    // A network address is only trimmed and comes back as it was.
    EXPECT_EQ(assets.resolveAssetPath(" rtsp://cam/1 "), "rtsp://cam/1");
    // Backslashes become forward slashes, and the reference is joined under the root.
    EXPECT_EQ(assets.resolveAssetPath("assets\\images\\a.png"), root + "/assets/images/a.png");
    // A reference that climbs out with ".." or is absolute is refused rather than resolved.
    EXPECT_EQ(failureOf([&] { assets.resolveAssetPath("../x.png"); }),
              "InvalidStoragePathException: 非法存储路径 ../x.png");
    EXPECT_EQ(failureOf([&] { assets.resolveAssetPath("/etc/passwd"); }),
              "InvalidStoragePathException: 非法存储路径 /etc/passwd");
}

} // namespace
