/*
 * Maps each MaterialLibraryType to its folder name, operator label, accepted file extensions and
 * icon, and maps a value name back to its type. The extension lists live at namespace scope, so
 * materialTypeExtensions can hand out references that stay valid for the whole program.
 * materialTypeFromName turns a position in enumNames back into the enum, so it depends on that
 * list following the enum's declared order.
 */
#include "core/material_library/material_library_type.h"

namespace orv {

namespace {

const QStringList kImageExtensions = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("webp"), QStringLiteral("gif"), QStringLiteral("bmp")};
const QStringList kMusicExtensions = {QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("flac"),
                                      QStringLiteral("aac"), QStringLiteral("m4a"), QStringLiteral("ogg"),
                                      QStringLiteral("opus")};
const QStringList kVideoExtensions = {QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("m4v"),
                                      QStringLiteral("webm"), QStringLiteral("avi"), QStringLiteral("mkv"),
                                      QStringLiteral("flv")};
const QStringList kPdfExtensions = {QStringLiteral("pdf")};

} // namespace

QString materialTypeFolder(MaterialLibraryType type)
{
    // The folder is the enum's value name, which is the same kind of text materialTypeFromName
    // compares against.
    return enumName(type);
}

QString materialTypeLabel(MaterialLibraryType type)
{
    switch (type) {
    case MaterialLibraryType::background:
        return QStringLiteral("页面背景");
    case MaterialLibraryType::button:
        return QStringLiteral("按钮背景");
    case MaterialLibraryType::image:
        return QStringLiteral("图片");
    case MaterialLibraryType::music:
        return QStringLiteral("音频");
    case MaterialLibraryType::video:
        return QStringLiteral("视频");
    case MaterialLibraryType::pdf:
        return QStringLiteral("PDF");
    }
    // Reached only for a value outside the listed enumerators, and then the label is empty.
    return {};
}

const QStringList &materialTypeExtensions(MaterialLibraryType type)
{
    switch (type) {
    case MaterialLibraryType::music:
        return kMusicExtensions;
    case MaterialLibraryType::video:
        return kVideoExtensions;
    case MaterialLibraryType::pdf:
        return kPdfExtensions;
    // Background, button and image all fall here and share the image list, as does any value not
    // listed.
    default:
        return kImageExtensions;
    }
}

AppIconGlyph materialTypeIcon(MaterialLibraryType type)
{
    switch (type) {
    case MaterialLibraryType::background:
        return AppIconGlyph::wallpaper;
    case MaterialLibraryType::button:
        return AppIconGlyph::smartButton;
    case MaterialLibraryType::image:
        return AppIconGlyph::image;
    case MaterialLibraryType::music:
        return AppIconGlyph::audiotrack;
    case MaterialLibraryType::video:
        return AppIconGlyph::videocam;
    case MaterialLibraryType::pdf:
        return AppIconGlyph::pictureAsPdf;
    }
    // A value outside the listed enumerators gets the plain image glyph.
    return AppIconGlyph::image;
}

std::optional<MaterialLibraryType> materialTypeFromName(const QString &name)
{
    // The default-constructed argument only selects which enum's name list to fetch; its value
    // plays no part.
    const auto &names = enumNames(MaterialLibraryType{});
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The comparison is exact, so "Music" finds nothing when the value name is "music"; the
        // index i is cast straight back to the enum.
        if (names[i] == name)
            return static_cast<MaterialLibraryType>(i);
    }
    return std::nullopt;
}

} // namespace orv
