#include "core/material_library/material_references.h"

#include "core/services/file_service.h"
#include "core/services/json_service.h"
#include "core/services/storage_service.h"
#include "models/project_model.h"

#include <QDir>
#include <QFileInfo>

namespace orv {

namespace {

// Fallback names for missing or non-string "name" fields, and fixed location labels for
// backgrounds and settings.
const QString kUnnamedProgram = QStringLiteral("未命名节目");
const QString kUnnamedPage = QStringLiteral("未命名页面");
const QString kUnnamedComponent = QStringLiteral("未命名组件");
const QString kProgramSettings = QStringLiteral("节目设置");
const QString kPageBackground = QStringLiteral("页面背景");

// The decoded file, or null when it is missing or not JSON.
Json readProgramFile(const QString &file)
{
    const std::optional<QString> text = FileService::readUtf8IfExists(file);
    if (!text)
        return nullptr;
    const QByteArray utf8 = text->toUtf8();
    // Parsing runs with exceptions off, so bad JSON becomes a discarded value rather than a throw.
    // That value maps to null, and a file holding literal null is skipped the same way.
    Json document = Json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
    return document.is_discarded() ? Json(nullptr) : document;
}

QString stringOr(const Json &object, const char *key, const QString &fallback)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return fallback;
    return QString::fromStdString(it->get_ref<const std::string &>());
}

// found points to the caller's list, which must outlive the search.
struct UsageSearch
{
    std::string path;
    QString programName;
    QList<MaterialLibraryUsage> *found;

    void add(const QString &page, const QString &location, const QString &key) const
    {
        found->append({programName, page, location, key});
    }

    // A member whose string equals the path reports its own key. Every non-null member is also
    // descended into, so {"media":{"src":P}} reports "src" under the component's name.
    void fields(const Json &value, const QString &page, const QString &location) const
    {
        if (value.is_object()) {
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (it->is_string() && it->get_ref<const std::string &>() == path)
                    add(page, location, QString::fromStdString(it.key()));
                if (!it->is_null())
                    fields(*it, page, location);
            }
        } else if (value.is_array()) {
            for (const Json &element : value) {
                if (!element.is_null())
                    fields(element, page, location);
            }
        }
    }
};

} // namespace

MaterialReferences::Replacements MaterialReferences::replacementsFor(const QList<MaterialPathChange> &changes)
{
    Replacements replacements;
    for (const MaterialPathChange &change : changes) {
        // Pairs with equal paths are dropped. A repeated source keeps its last target, so a→b then
        // a→c gives a→c.
        if (change.from != change.to)
            replacements[change.from.toStdString()] = change.to.toStdString();
    }
    return replacements;
}

QStringList MaterialReferences::projectJsonFiles(const StorageService &storage)
{
    QStringList files;
    const QString legacy = storage.projectFile();
    if (QFileInfo(legacy).isFile())
        files.append(legacy);
    const QDir programs(storage.programsDirectory());
    if (!programs.exists())
        return files;
    // Hidden files are included, and the listing is sorted by name, which fixes the file order of
    // the results.
    for (const QFileInfo &info : programs.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString name = info.fileName();
        if (name.toLower().endsWith(QLatin1String(".json")) && !name.endsWith(QLatin1String(".backup.json")))
            files.append(info.filePath());
    }
    return files;
}

QList<MaterialLibraryUsage> MaterialReferences::findUsages(const StorageService &storage, const QString &path)
{
    QList<MaterialLibraryUsage> usages;
    for (const QString &file : projectJsonFiles(storage)) {
        const Json root = readProgramFile(file);
        // Missing or unparsable files are skipped, while read errors from FileService still
        // propagate.
        if (root.is_null())
            continue;
        // A root that is not an object still reaches collectUsages, which returns nothing for it.
        const QString name = root.is_object() ? stringOr(root, "name", kUnnamedProgram) : kUnnamedProgram;
        usages += collectUsages(root, path, name);
    }
    return usages;
}

QList<MaterialLibraryUsage> MaterialReferences::collectUsages(const Json &root, const QString &path,
                                                              const QString &programName)
{
    QList<MaterialLibraryUsage> usages;
    if (!root.is_object())
        return usages;
    // The path is converted to UTF-8 once, so each comparison is a plain std::string equality.
    const UsageSearch search{path.toStdString(), programName, &usages};
    const auto pages = root.find("pages");
    if (pages != root.end() && pages->is_array()) {
        for (const Json &page : *pages) {
            if (!page.is_object())
                continue;
            const QString pageName = stringOr(page, "name", kUnnamedPage);
            const auto background = page.find("background");
            // Only background.source is checked here; other background fields are not searched.
            if (background != page.end() && background->is_object()) {
                const auto source = background->find("source");
                if (source != background->end() && source->is_string()
                    && source->get_ref<const std::string &>() == search.path) {
                    search.add(pageName, kPageBackground, QStringLiteral("source"));
                }
            }
            const auto components = page.find("components");
            if (components == page.end() || !components->is_array())
                continue;
            for (const Json &component : *components) {
                if (component.is_object())
                    search.fields(component, pageName, stringOr(component, "name", kUnnamedComponent));
            }
        }
    }
    const auto settings = root.find("programSettings");
    // Settings report the same label as both page and location.
    if (settings != root.end() && settings->is_object())
        search.fields(*settings, kProgramSettings, kProgramSettings);
    return usages;
}

bool MaterialReferences::replaceStrings(Json &value, const Replacements &replacements)
{
    // An empty map returns false at once, at every level of recursion.
    if (replacements.empty())
        return false;
    bool changed = false;
    // Strings are looked up whole; objects and arrays are descended into, and numbers, booleans
    // and null are left alone.
    const auto replaceIn = [&](Json &element) {
        if (element.is_string()) {
            const auto found = replacements.find(element.get_ref<const std::string &>());
            if (found != replacements.end()) {
                // A replaced string is not looked up again, so with a→b and b→c, a becomes b, not
                // c.
                element = found->second;
                changed = true;
            }
        } else if (element.is_object() || element.is_array()) {
            // The recursive call comes first, so an earlier change cannot short-circuit the
            // descent.
            changed = replaceStrings(element, replacements) || changed;
        }
    };
    if (value.is_object()) {
        // Only values are visited; object keys are never rewritten.
        for (auto it = value.begin(); it != value.end(); ++it)
            replaceIn(*it);
    } else if (value.is_array()) {
        for (Json &element : value)
            replaceIn(element);
    }
    return changed;
}

bool MaterialReferences::replaceString(Json &value, const QString &from, const QString &to)
{
    // When from equals to the map is empty, so the result is false and nothing changes.
    return replaceStrings(value, replacementsFor({{from, to}}));
}

int MaterialReferences::rewriteProgramFiles(const StorageService &storage, const Replacements &replacements)
{
    if (replacements.empty())
        return 0;
    int written = 0;
    for (const QString &file : projectJsonFiles(storage)) {
        Json document = readProgramFile(file);
        // A file is written only when at least one string was replaced.
        if (document.is_null() || !replaceStrings(document, replacements))
            continue;
        const std::string text = JsonService::encodeCompact(document);
        FileService::writeUtf8Atomically(file, QByteArray::fromStdString(text));
        ++written;
    }
    return written;
}

ProjectPtr MaterialReferences::rewriteProgram(const ProjectModel &program, const Replacements &replacements)
{
    Json json = program.toJson();
    // Returning null when nothing matched lets the caller keep the existing program instance.
    if (!replaceStrings(json, replacements))
        return nullptr;
    return ProjectModel::fromJson(json);
}

} // namespace orv
