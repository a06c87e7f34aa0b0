#pragma once

#include "models/project_model.h"
#include "models/timestamp.h"

#include <QHash>
#include <QStringList>
#include <QObject>

#include <functional>

namespace orv {

class SettingsController;

// Holds the one current program of the run as an observable value, with lookup indexes of
// its pages and components, and offers the validated operations that change its pages and
// components. Every change builds new page and program values and publishes the program
// once, stamped with a new updatedAt; a refused change publishes nothing. It never touches
// files: callers save.
//
// Operations marked (R) throw std::logic_error "项目尚未初始化" while no program is held.
class ProjectController : public QObject
{
    Q_OBJECT

public:
    using UuidGenerator = std::function<QString()>;
    using Clock = std::function<Timestamp()>;

    // `settings` supplies the global settings of programSettings() when given. Defaults:
    // random version-4 UUIDs and the system's UTC time.
    explicit ProjectController(SettingsController *settings = nullptr, UuidGenerator uuid = {},
                               Clock clock = {}, QObject *parent = nullptr);

    ProjectPtr project() const { return m_project; }
    bool hasProject() const { return m_project != nullptr; }
    // The current program's pages; empty without a program.
    std::vector<PagePtr> pages() const;
    // The program's own settings, else the global settings, else the built-in defaults.
    SettingsPtr programSettings() const;
    PagePtr findPage(const QString &pageId) const;
    ComponentPtr findComponent(const QString &pageId, const QString &componentId) const;
    // Page id, U+0000, component id: component ids are unique per page only.
    static QString componentKey(const QString &pageId, const QString &componentId);

    // Validates and publishes the program as it is (updatedAt untouched). Throws
    // std::invalid_argument with the broken rule's message; the previous program stays.
    void setProject(ProjectPtr project);
    // Publishes an unsaved program "新建项目" with one page "首页".
    void initializeEmptyProject();
    // Throws std::invalid_argument: "项目至少需要一个页面，且首页必须存在",
    // "页面 ID 必须唯一" or "组件必须归属当前页面且 ID 唯一".
    static void validateProject(const ProjectModel &project);

    // Pages.
    QString addPage(const std::optional<QString> &name = std::nullopt);         // (R)
    std::optional<QString> duplicatePage(const QString &pageId);                 // (R)
    bool deletePage(const QString &pageId);                                      // (R)
    bool renamePage(const QString &pageId, const QString &name);                 // (R) after the name check
    bool reorderPage(int fromIndex, int toIndex);                                // (R)
    bool setHomePage(const QString &pageId);                                     // (R)
    bool updatePageBackground(const QString &pageId, const PageBackgroundModel &background); // (R)
    bool updatePageDuration(const QString &pageId, double seconds);              // (R), 1..3600
    // None clears the page's own transition, so that it follows the program's default.
    bool updatePageTransitionEffect(const QString &pageId,
                                    std::optional<PageTransitionEffect> effect); // (R)
    bool updatePageEffect(const QString &pageId, PageEffectType effect, int intensity); // (R), 1..10

    // Components.
    bool addComponent(const QString &pageId, ComponentPtr component); // (R) after the pageId check
    bool replaceComponent(ComponentPtr component);                      // (R)
    bool deleteComponent(const QString &pageId, const QString &componentId);
    // Several components in one publish (one updatedAt). Each returns how many it applied;
    // none publishes nothing. addComponents appends, in order, those whose pageId is the
    // page's and whose id the page does not hold yet. replaceComponents puts each
    // component in place of the one with its id on the page its pageId names; unknown
    // ones are skipped. deleteComponents removes the page's components with those ids.
    int addComponents(const QString &pageId, const std::vector<ComponentPtr> &components); // (R)
    int replaceComponents(const std::vector<ComponentPtr> &components);                   // (R)
    int deleteComponents(const QString &pageId, const QStringList &componentIds);
    std::optional<QString> duplicateComponent(const QString &pageId, const QString &componentId);
    // Puts the component at the layer index (0 the bottom, clamped) and renumbers the
    // page's zIndex values 0..n-1 in that order.
    bool moveComponentLayer(const QString &pageId, const QString &componentId, int targetIndex);
    bool updateProgramSettings(const AppSettings &settings);

signals:
    void projectChanged(orv::ProjectPtr project);
    void hasProjectChanged(bool hasProject);
    // What programSettings() gives changed without a new program: the global settings
    // changed while the program has no settings of its own.
    void effectiveSettingsChanged();

private:
    using PageTransform = std::function<PagePtr(const PagePtr &)>;

    const ProjectModel &requireProject() const;
    PagePtr newPage(const QString &name) const;
    // Publishes the program with new pages (and home page), stamped now.
    void replacePages(std::vector<PagePtr> pages, std::optional<QString> homePageId = std::nullopt);
    void replaceProject(const ProjectChanges &changes);
    void publish(ProjectPtr project);
    bool updatePage(const QString &pageId, const PageTransform &transform);
    // Brings the indexes from the previous program (null: none) to the current one.
    void updateIndexes(const ProjectModel *previous);

    SettingsController *m_settings;
    UuidGenerator m_uuid;
    Clock m_clock;
    ProjectPtr m_project;
    QHash<QString, PagePtr> m_pageIndex;
    QHash<QString, ComponentPtr> m_componentIndex;
};

} // namespace orv
