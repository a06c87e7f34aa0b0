/*
 * Reads, writes, copies and compares shared ProjectModel values, nesting AppSettings and PageModel
 * through their own readers and writers. fromJson reads keys in stored order, and only
 * programSettings can make it fail: a JsonDataException from the settings reader is rethrown with
 * the project message and the original nested inside it. toJson mirrors the key order and leaves
 * out programSettings when it is null. copyWith copies the project shallowly, so pages and
 * settings stay shared. operator== compares pointers first and values second.
 */
#include "models/project_model.h"

#include "models/errors/app_exception.h"

namespace orv {

ProjectPtr ProjectModel::fromJson(const Json &object)
{
    auto project = std::make_shared<ProjectModel>();
    FieldReader f(object);
    f("schemaVersion", project->schemaVersion);
    // Only an object is parsed. Any other type, or a missing key, leaves programSettings null, so
    // the program follows the global settings.
    if (const Json &settings = f.at("programSettings"); settings.is_object()) {
        try {
            project->programSettings = std::make_shared<const AppSettings>(
                AppSettings::fromJson(settings));
        } catch (const JsonDataException &) {
            // current_exception keeps the settings error as the nested cause of the project error.
            throw JsonDataException(QStringLiteral("项目数据结构无效"), std::current_exception());
        }
    }
    f("id", project->id);
    f("name", project->name);
    f("homePageId", project->homePageId);
    // Both orientations read with the same defaults, so a missing portrait size is 1920 x 1080.
    project->landscapeResolution = DesignResolution::fromJson(jsonMap(f.at("landscapeResolution")));
    project->portraitResolution = DesignResolution::fromJson(jsonMap(f.at("portraitResolution")));
    // Each object item becomes a page through PageModel::fromJson, in order.
    project->pages = FieldReader::readObjectItems(f.at("pages"), PageModel::fromJson);
    f("createdAt", project->createdAt);
    f("updatedAt", project->updatedAt);
    return project;
}

Json ProjectModel::toJson() const
{
    Json object = Json::object();
    // Room for the ten keys that may be written below.
    object.get_ref<Json::object_t &>().reserve(10);
    FieldWriter w(object);
    w("schemaVersion", schemaVersion);
    if (programSettings)
        FieldWriter::append(object, "programSettings", programSettings->toJson());
    w("id", id);
    w("name", name);
    w("homePageId", homePageId);
    w("landscapeResolution", landscapeResolution);
    w("portraitResolution", portraitResolution);
    FieldWriter::append(object, "pages",
                        toJsonArray(pages, [](const PagePtr &page) { return page->toJson(); }));
    w("createdAt", createdAt);
    w("updatedAt", updatedAt);
    return object;
}

ProjectPtr ProjectModel::copyWith(const ProjectChanges &c) const
{
    // Shallow copy: the page pointers and the settings pointer are shared with the original.
    auto project = std::make_shared<ProjectModel>(*this);
    if (c.homePageId) project->homePageId = *c.homePageId;
    if (c.name) project->name = *c.name;
    if (c.pages) project->pages = *c.pages;
    if (c.programSettings) project->programSettings = c.programSettings;
    if (c.updatedAt) project->updatedAt = *c.updatedAt;
    return project;
}

bool ProjectModel::operator==(const ProjectModel &o) const
{
    // Two null settings count as the same, a null and a set value differ, and two set values are
    // compared by value.
    const bool sameSettings = programSettings == o.programSettings
                              || (programSettings && o.programSettings
                                  && *programSettings == *o.programSettings);
    if (schemaVersion != o.schemaVersion || !sameSettings || id != o.id || name != o.name
        || homePageId != o.homePageId || !(landscapeResolution == o.landscapeResolution)
        || !(portraitResolution == o.portraitResolution) || createdAt != o.createdAt
        || updatedAt != o.updatedAt || pages.size() != o.pages.size())
        return false;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The same page pointer counts as equal without a deep compare.
        if (pages[i] != o.pages[i] && !(*pages[i] == *o.pages[i]))
            return false;
    }
    return true;
}

} // namespace orv
