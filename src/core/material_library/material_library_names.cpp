/*
 * Implements the material library's naming rules as static string functions, sharing nothing but
 * three constant strings. The sanitizers throw InvalidStoragePathException on bad input; the other
 * helpers return false, empty or nothing instead. splitExtension underlies lowerExtension, accepts
 * and detectType, so its rule for leading dots holds in all three. seedRelativePath checks a
 * bundled asset key and maps it through relativeFor.
 */
#include "core/material_library/material_library_names.h"

#include "core/errors/app_exceptions.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace orv {

const QString MaterialLibraryNames::kDefaultGroup = QStringLiteral("默认");
const QString MaterialLibraryNames::kLibraryFolder = QStringLiteral("material_library");
const QString MaterialLibraryNames::kSeedPrefix = QStringLiteral("assets/default_materials/");

namespace {

bool isDotName(const QString &name)
{
    return name == QLatin1String(".") || name == QLatin1String("..");
}

} // namespace

QString MaterialLibraryNames::relativeFor(MaterialLibraryType type, const QString &group,
                                          const QString &name)
{
    QString path = kLibraryFolder + QLatin1Char('/') + materialTypeFolder(type) + QLatin1Char('/')
        + group + QLatin1Char('/') + name;
    // Backslashes in the type folder, group or name all become "/", so a name "a\b" yields two
    // path levels.
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString MaterialLibraryNames::sanitizeGroup(const QString &name)
{
    const QString trimmed = name.trimmed();
    // The checks run on the trimmed text, but the exception carries the name as given. A leading
    // "." also rules out "." and "..".
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('.'))
        || trimmed.contains(QLatin1Char('/')) || trimmed.contains(QLatin1Char('\\'))
        || trimmed.contains(QLatin1Char(':'))) {
        throw InvalidStoragePathException(name);
    }
    return trimmed;
}

QString MaterialLibraryNames::sanitizeFileName(const QString &name)
{
    const QString trimmed = name.trimmed();
    // The later of the last "/" and "\" ends the directory part; with neither, cut is -1 and the
    // whole name stays. " dir\sub/photo.jpg " gives "photo.jpg".
    const qsizetype cut = std::max(trimmed.lastIndexOf(QLatin1Char('/')),
                                   trimmed.lastIndexOf(QLatin1Char('\\')));
    const QString last = trimmed.mid(cut + 1);
    if (last.isEmpty() || isDotName(last))
        throw InvalidStoragePathException(name);
    return last;
}

void MaterialLibraryNames::checkStorableFileName(const QString &name, const QString &given)
{
    if (name.startsWith(QLatin1Char('.')) || name.endsWith(QLatin1String(".copying"))
        || name.endsWith(QLatin1String(".bak")) || name.endsWith(QLatin1String(".tmp"))) {
        throw InvalidStoragePathException(given);
    }
}

QString MaterialLibraryNames::lowerExtension(const QString &path)
{
    return splitExtension(path).second.toLower();
}

bool MaterialLibraryNames::accepts(MaterialLibraryType type, const QString &fileName)
{
    const QString extension = lowerExtension(fileName);
    // The extension is compared without its dot, so "x.JPG" is tested as "jpg".
    return !extension.isEmpty() && materialTypeExtensions(type).contains(extension.mid(1));
}

bool MaterialLibraryNames::isListableGroup(const QString &group)
{
    if (group.isEmpty() || group.contains(QLatin1Char('\\')))
        return false;
    const QStringList segments = group.split(QLatin1Char('/'));
    return std::none_of(segments.begin(), segments.end(), [](const QString &segment) {
        return segment.isEmpty() || isDotName(segment);
    });
}

std::pair<QString, QString> MaterialLibraryNames::splitExtension(const QString &path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(cut + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at 0 marks a hidden name such as ".bak", which has no extension, and -1 means no dot
    // at all. "a.tar.gz" splits into "a.tar" and ".gz".
    if (dot <= 0)
        return {name, QString()};
    return {name.left(dot), name.mid(dot)};
}

std::optional<MaterialLibraryType> MaterialLibraryNames::detectType(const QString &path)
{
    const QString extension = splitExtension(path).second.mid(1).toLower();
    if (extension.isEmpty())
        return std::nullopt;
    // Types are tried in enum order, so an extension listed by two types maps to the earlier one.
    for (MaterialLibraryType type : enumValues<MaterialLibraryType>()) {
        if (materialTypeExtensions(type).contains(extension))
            return type;
    }
    return std::nullopt;
}

QStringList MaterialLibraryNames::allSupportedExtensions()
{
    QStringList all;
    for (MaterialLibraryType type : enumValues<MaterialLibraryType>()) {
        for (const QString &extension : materialTypeExtensions(type)) {
            if (!all.contains(extension))
                all.append(extension);
        }
    }
    std::sort(all.begin(), all.end());
    return all;
}

QStringList MaterialLibraryNames::normalizeTags(const QStringList &tags)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString &tag : tags) {
        const QString trimmed = tag.trimmed();
        // Duplicates are compared after trimming and with case kept, so " a" and "a" merge but "A"
        // and "a" do not.
        if (!trimmed.isEmpty() && !seen.contains(trimmed)) {
            seen.insert(trimmed);
            result.append(trimmed);
        }
    }
    return result;
}

QStringList MaterialLibraryNames::splitTagText(const QString &text)
{
    // Both the ASCII comma and the full-width comma separate tags: "a，b, a" gives "a" and "b".
    static const QRegularExpression separators(QStringLiteral("[,，]"));
    return normalizeTags(text.split(separators));
}

QString MaterialLibraryNames::safeTrashName(const QString &id)
{
    static const QRegularExpression unsafe(QStringLiteral("[^0-9A-Za-z._-]+"));
    QString name = id;
    // "x/y:z" becomes "x_y_z", and a run such as "//" also becomes a single "_".
    return name.replace(unsafe, QStringLiteral("_"));
}

std::optional<QString> MaterialLibraryNames::seedRelativePath(const QString &assetKey)
{
    const QStringList pieces = assetKey.split(QLatin1Char('/'));
    // At least five pieces are needed: "assets", "default_materials", the type, the folder and one
    // or more name pieces.
    if (pieces.size() < 5 || pieces[0] != QLatin1String("assets")
        || pieces[1] != QLatin1String("default_materials"))
        return std::nullopt;
    const std::optional<MaterialLibraryType> type = materialTypeFromName(pieces[2]);
    if (!type)
        return std::nullopt;
    // A piece that is empty or walks up would place the copy outside its folder.
    for (qsizetype i = 3; i < pieces.size(); ++i) {
        if (pieces[i].isEmpty() || isDotName(pieces[i]) || pieces[i].contains(QLatin1Char('\\')))
            return std::nullopt;
    }
    // The pieces after the folder are joined again, so a file nested below the folder keeps its
    // subfolders in the library path.
    return relativeFor(*type, pieces[3], pieces.mid(4).join(QLatin1Char('/')));
}

} // namespace orv
