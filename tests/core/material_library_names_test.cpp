/*
 * Tests the static helpers of MaterialLibraryNames and two free functions next to them. They cover
 * type detection from the file extension, the sorted list of supported extensions, checks on
 * folder and file names, tag cleanup and splitting, trash names, library-relative paths, and
 * mapping bundled default asset keys to library paths. Bad names throw InvalidStoragePathException
 * with the input as given.
 */
#include "core/errors/app_exceptions.h"
#include "core/material_library/material_library_names.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

using namespace orv;
using Names = MaterialLibraryNames;
using orv::test::failureOf;

TEST(MaterialLibraryNamesTest, TypesAreDetectedByTheirExtensionInDeclaredOrder)
{
    // The extension is the part after the last dot of the last segment, matched without regard to
    // case; "/" and "\" both split segments, so the dot in "dir.v1" is ignored.
    const std::vector<std::pair<QString, std::optional<MaterialLibraryType>>> cases = {
        {"photo.JPG", MaterialLibraryType::background}, // image-like types detect as the first
        {"dir.v1/clip.MKV", MaterialLibraryType::video},
        {"C:\\music\\song.Opus", MaterialLibraryType::music},
        {"manual.pdf", MaterialLibraryType::pdf},
        {"archive.tar.gz", std::nullopt},
        {"README", std::nullopt},
        {".png", std::nullopt}, // its only dot is the first character
        {"name.", std::nullopt},
    };
    for (const auto &[path, type] : cases)
        EXPECT_EQ(Names::detectType(path), type) << path.toStdString();

    // Lowercase and sorted, with each extension listed once even where types share it.
    EXPECT_EQ(Names::allSupportedExtensions(),
              QString("aac avi bmp flac flv gif jpeg jpg m4a m4v mkv mov mp3 mp4 ogg opus pdf png wav webm webp")
                  .split(' '));
    EXPECT_EQ(materialTypeLabel(MaterialLibraryType::button), "按钮背景");
    EXPECT_EQ(materialTypeFromName("music"), MaterialLibraryType::music);
    // Type names are matched with case, so "Music" is unknown.
    EXPECT_EQ(materialTypeFromName("Music"), std::nullopt);
}

TEST(MaterialLibraryNamesTest, FolderAndFileNamesAreCheckedAndTrimmed)
{
    // Besides the obvious ones, a colon is refused, and so is a leading dot left after trimming,
    // as in " .hidden".
    for (const QString &bad : {"", "   ", ".", "..", "a/b", "a\\b", "a:b", ".x", " .hidden"}) {
        EXPECT_EQ(failureOf([&] { Names::sanitizeGroup(bad); }),
                  "InvalidStoragePathException: 非法存储路径 " + bad)
            << bad.toStdString();
    }
    EXPECT_EQ(Names::sanitizeGroup("  夏季 活动 "), "夏季 活动");

    // Only the part after the last "/" or "\" is kept, then trimmed.
    EXPECT_EQ(Names::sanitizeFileName("  a/b\\c.png "), "c.png");
    // Case is kept here; lowering the extension is up to the upload.
    EXPECT_EQ(Names::sanitizeFileName("x.PNG"), "x.PNG");
    // "a/.." and "x/" leave ".." and an empty last segment, and both are refused.
    for (const QString &bad : {"", " ", "a/..", "x/", "."}) {
        EXPECT_EQ(failureOf([&] { Names::sanitizeFileName(bad); }),
                  "InvalidStoragePathException: 非法存储路径 " + bad)
            << bad.toStdString();
    }
}

TEST(MaterialLibraryNamesTest, TagsTrashNamesAndRelativePaths)
{
    // Trimmed, blanks dropped, and duplicates removed with case counted, so "A" stays while the
    // second "a" goes.
    EXPECT_EQ(Names::normalizeTags({" a ", "b", "a", "", "  ", "A"}), (QStringList{"a", "b", "A"}));
    // Split on both the ASCII comma and the full-width comma, with empty pieces dropped.
    EXPECT_EQ(Names::splitTagText("新品，促销, 新品 ,"), (QStringList{"新品", "促销"}));
    EXPECT_EQ(Names::splitTagText(" ,，"), QStringList());

    // By these expectations, each run of other characters becomes one underscore, while ASCII
    // digits, "-" and "." are kept.
    EXPECT_EQ(Names::safeTrashName("1700000000000000-夏日 海报 (1).png"), "1700000000000000-_1_.png");
    EXPECT_EQ(Names::safeTrashName("1-海报.png"), "1-_.png");
    // Dots are kept, so ".." passes through unchanged.
    EXPECT_EQ(Names::safeTrashName(".."), "..");

    // A backslash in the file name becomes a path separator.
    EXPECT_EQ(Names::relativeFor(MaterialLibraryType::music, "默认", "a\\b.mp3"),
              "material_library/music/默认/a/b.mp3");
}

TEST(MaterialLibraryNamesTest, OnlyWellFormedDefaultKeysHaveALibraryPath)
{
    // A key maps only with the exact "assets/default_materials" prefix, a lowercase known type, a
    // group and a file, and no empty or ".." pieces; escaping into programs is rejected.
    const std::vector<std::pair<QString, std::optional<QString>>> cases = {
        {"assets/default_materials/music/默认/bell.mp3", "material_library/music/默认/bell.mp3"},
        {"assets/default_materials/image/默认/sub/x.png", "material_library/image/默认/sub/x.png"},
        {"assets/default_materials/music/bell.mp3", std::nullopt}, // four pieces
        {"assets/default_materials/audio/默认/bell.mp3", std::nullopt},
        {"assets/default_materials/Music/默认/bell.mp3", std::nullopt},
        {"assets/default_materials/music/../bell.mp3", std::nullopt},
        {"assets/default_materials/music/默认/../../../programs/x.json", std::nullopt},
        {"assets/default_materials/music//bell.mp3", std::nullopt},
        {"assets/other/music/默认/bell.mp3", std::nullopt},
        {"data/default_materials/music/默认/bell.mp3", std::nullopt},
    };
    for (const auto &[key, path] : cases)
        EXPECT_EQ(Names::seedRelativePath(key), path) << key.toStdString();
}
