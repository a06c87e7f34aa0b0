#pragma once

#include "models/design_resolution.h"
#include "models/page_model.h"
#include "models/settings/app_settings.h"

namespace orv {

class ProjectModel;
struct ProjectChanges;
using ProjectPtr = std::shared_ptr<const ProjectModel>;

// A program: pages at two design resolutions, optionally with settings of its own.
// Member initialisers are the values of a program the system creates, except name,
// which is the reader's default.
class ProjectModel
{
public:
    std::int64_t schemaVersion = 1; // carried along unchanged
    SettingsPtr programSettings;    // null: the program follows the global settings
    QString id;
    QString name = QStringLiteral("未命名项目");
    QString homePageId;
    DesignResolution landscapeResolution = DesignResolution::landscapeDefault();
    DesignResolution portraitResolution = DesignResolution::portraitDefault();
    std::vector<PagePtr> pages; // never null entries
    Timestamp createdAt;
    Timestamp updatedAt;

    // Tolerant; a missing resolution reads 1920 x 1080 in both orientations. Throws
    // JsonDataException "项目数据结构无效" only when programSettings is an object that the
    // settings reader refuses.
    static ProjectPtr fromJson(const Json &object);
    // Keys in stored order; programSettings only when set.
    Json toJson() const;

    // Given values replace fields; id, schemaVersion, resolutions and createdAt are kept.
    // programSettings can be replaced but not removed.
    ProjectPtr copyWith(const ProjectChanges &changes) const;

    // Field-by-field: settings, pages and components compared by value.
    bool operator==(const ProjectModel &other) const;
};

struct ProjectChanges
{
    std::optional<QString> homePageId;
    std::optional<QString> name;
    std::optional<std::vector<PagePtr>> pages;
    SettingsPtr programSettings; // null: keep
    std::optional<Timestamp> updatedAt;
};

} // namespace orv
