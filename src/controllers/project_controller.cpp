/*
 * Keeps the current program as an immutable shared value and changes it only by building new
 * values. Each edit copies the page list, swaps in new pages made with copyWith and goes through
 * updatePage, replacePages or replaceProject, which stamp updatedAt and publish. publish swaps the
 * pointer and brings the page and component indexes into step before it emits, so slots already
 * find the new pages. Pages an edit did not touch stay shared by pointer, which the incremental
 * index update depends on.
 */
#include "controllers/project_controller.h"

#include "controllers/settings_controller.h"

#include <QSet>
#include <QUuid>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace orv {

namespace {

// Every refused check leaves through this throw, so nothing after it runs and the held program is
// never replaced.
[[noreturn]] void refuse(const char *message)
{
    throw std::invalid_argument(message);
}

} // namespace

ProjectController::ProjectController(SettingsController *settings, UuidGenerator uuid, Clock clock,
                                     QObject *parent)
    : QObject(parent), m_settings(settings), m_uuid(std::move(uuid)), m_clock(std::move(clock))
{
    // An empty generator or clock from the caller falls back to these, so m_uuid and m_clock are
    // always callable afterwards.
    if (!m_uuid)
        m_uuid = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); };
    if (!m_clock)
        m_clock = &Timestamp::nowUtc;
    if (m_settings) {
        connect(m_settings, &SettingsController::settingsChanged, this, [this] {
            // A global change only alters programSettings() when there is no program or the
            // program has no settings of its own; otherwise the program's copy still wins and
            // nothing is emitted.
            if (!m_project || !m_project->programSettings)
                emit effectiveSettingsChanged();
        });
    }
}

// ---- Readers ----

std::vector<PagePtr> ProjectController::pages() const
{
    return m_project ? m_project->pages : std::vector<PagePtr>{};
}

SettingsPtr ProjectController::programSettings() const
{
    return settingsOrDefaults(m_project ? m_project->programSettings : nullptr,
                              m_settings ? m_settings->settings() : nullptr);
}

PagePtr ProjectController::findPage(const QString &pageId) const
{
    return m_pageIndex.value(pageId);
}

ComponentPtr ProjectController::findComponent(const QString &pageId, const QString &componentId) const
{
    return m_componentIndex.value(componentKey(pageId, componentId));
}

QString ProjectController::componentKey(const QString &pageId, const QString &componentId)
{
    return pageId + QChar(u'\0') + componentId;
}

// ---- Replacement as a whole ----

void ProjectController::validateProject(const ProjectModel &project)
{
    // An empty page list fails here too, since no page can match the home id.
    const bool homeFound = std::any_of(project.pages.begin(), project.pages.end(),
                                       [&](const PagePtr &page) { return page->id == project.homePageId; });
    if (!homeFound)
        refuse("项目至少需要一个页面，且首页必须存在");
    QSet<QString> pageIds;
    // Page ids must be unique across the whole program, since the page index is keyed by them
    // alone.
    for (const PagePtr &page : project.pages) {
        if (pageIds.contains(page->id))
            refuse("页面 ID 必须唯一");
        pageIds.insert(page->id);
    }
    for (const PagePtr &page : project.pages) {
        // Component ids are checked per page only: the same id on two pages passes, which
        // componentKey allows for.
        QSet<QString> componentIds;
        for (const ComponentPtr &component : page->components) {
            if (component->pageId != page->id || componentIds.contains(component->id))
                refuse("组件必须归属当前页面且 ID 唯一");
            componentIds.insert(component->id);
        }
    }
}

void ProjectController::setProject(ProjectPtr project)
{
    if (!project)
        refuse("项目至少需要一个页面，且首页必须存在");
    validateProject(*project);
    publish(std::move(project));
}

void ProjectController::initializeEmptyProject()
{
    auto project = std::make_shared<ProjectModel>();
    project->id = m_uuid();
    project->name = QStringLiteral("新建项目");
    const PagePtr home = newPage(QStringLiteral("首页"));
    project->homePageId = home->id;
    project->pages = {home};
    project->createdAt = m_clock();
    project->updatedAt = project->createdAt;
    setProject(std::move(project));
}

// ---- Publishing ----

const ProjectModel &ProjectController::requireProject() const
{
    if (!m_project)
        throw std::logic_error("项目尚未初始化");
    return *m_project;
}

PagePtr ProjectController::newPage(const QString &name) const
{
    auto page = std::make_shared<PageModel>();
    page->id = m_uuid();
    page->name = name;
    return page;
}

void ProjectController::publish(ProjectPtr project)
{
    // Taken before the exchange, so hasProjectChanged fires only when the first program arrives.
    const bool first = !m_project;
    // The old program stays alive in this local until updateIndexes has walked its pages.
    const ProjectPtr previous = std::exchange(m_project, std::move(project));
    updateIndexes(previous.get());
    // Emitted after the indexes are current, so a slot's lookups see the new program.
    emit projectChanged(m_project);
    if (first)
        emit hasProjectChanged(true);
}

void ProjectController::replaceProject(const ProjectChanges &changes)
{
    // Any updatedAt the caller set is overwritten with the clock's time.
    ProjectChanges stamped = changes;
    stamped.updatedAt = m_clock();
    // Unlike setProject, nothing here runs validateProject: each operation keeps the rules itself
    // before calling in.
    publish(requireProject().copyWith(stamped));
}

void ProjectController::replacePages(std::vector<PagePtr> pages, std::optional<QString> homePageId)
{
    replaceProject({.homePageId = std::move(homePageId), .pages = std::move(pages)});
}

bool ProjectController::updatePage(const QString &pageId, const PageTransform &transform)
{
    const ProjectModel &project = requireProject();
    // Searched in the list rather than the index because the position is needed to put the new
    // page in its place.
    const auto found = std::find_if(project.pages.begin(), project.pages.end(),
                                    [&](const PagePtr &page) { return page->id == pageId; });
    if (found == project.pages.end())
        return false;
    PagePtr changed = transform(*found);
    // A transform that hands back the same pointer counts as no change: false, and nothing is
    // published.
    if (changed == *found)
        return false;
    std::vector<PagePtr> pages = project.pages;
    pages[std::size_t(found - project.pages.begin())] = std::move(changed);
    replacePages(std::move(pages));
    return true;
}

void ProjectController::updateIndexes(const ProjectModel *previous)
{
    // Pages held by both versions through one pointer keep their entries, so an edit costs
    // the pages it changed, not the whole program.
    QSet<const PageModel *> current;
    current.reserve(qsizetype(m_project->pages.size()));
    for (const PagePtr &page : m_project->pages)
        current.insert(page.get());
    // Editing page B of [A,B] into [A,B']: A is kept untouched, B's page and component entries are
    // dropped, then B' and its components go in, so components B lost vanish from the index.
    QSet<const PageModel *> kept;
    if (previous) {
        for (const PagePtr &page : previous->pages) {
            if (current.contains(page.get())) {
                kept.insert(page.get());
                continue;
            }
            // An entry is dropped only while it still holds this very page or component.
            if (m_pageIndex.value(page->id) == page)
                m_pageIndex.remove(page->id);
            for (const ComponentPtr &component : page->components) {
                const QString key = componentKey(page->id, component->id);
                if (m_componentIndex.value(key) == component)
                    m_componentIndex.remove(key);
            }
        }
    } else {
        // Without a previous program the indexes are rebuilt from nothing.
        m_pageIndex.clear();
        m_componentIndex.clear();
    }
    for (const PagePtr &page : m_project->pages) {
        if (kept.contains(page.get()))
            continue;
        m_pageIndex.insert(page->id, page);
        for (const ComponentPtr &component : page->components)
            m_componentIndex.insert(componentKey(page->id, component->id), component);
    }
}

// ---- Pages ----

QString ProjectController::addPage(const std::optional<QString> &name)
{
    const ProjectModel &project = requireProject();
    // A missing or blank name becomes "页面 N" with N one past the page count: a program of 3 pages
    // names the new one "页面 4".
    const QString trimmed = name ? name->trimmed() : QString();
    const PagePtr page = newPage(!trimmed.isEmpty()
                                     ? trimmed
                                     : QStringLiteral("页面 %1").arg(project.pages.size() + 1));
    std::vector<PagePtr> pages = project.pages;
    pages.push_back(page);
    replacePages(std::move(pages));
    return page->id;
}

std::optional<QString> ProjectController::duplicatePage(const QString &pageId)
{
    const ProjectModel &project = requireProject();
    const auto source = std::find_if(project.pages.begin(), project.pages.end(),
                                     [&](const PagePtr &page) { return page->id == pageId; });
    if (source == project.pages.end())
        return std::nullopt;
    // The copy's id comes first so that each copied component can name it as its page; every
    // component also gets a fresh id.
    const QString copyId = m_uuid();
    std::vector<ComponentPtr> components;
    components.reserve((*source)->components.size());
    for (const ComponentPtr &component : (*source)->components)
        components.push_back(component->copyWithCommon({.id = m_uuid(), .pageId = copyId}));
    PagePtr copy = (*source)->copyWith({.id = copyId,
                                        .name = (*source)->name + QStringLiteral(" 副本"),
                                        .components = std::move(components)});
    std::vector<PagePtr> pages = project.pages;
    // Placed right after its source: copying B in [A,B,C] gives [A,B,copy,C]; the home page stays
    // as it was.
    pages.insert(pages.begin() + (source - project.pages.begin()) + 1, std::move(copy));
    replacePages(std::move(pages));
    return copyId;
}

bool ProjectController::deletePage(const QString &pageId)
{
    const ProjectModel &project = requireProject();
    // The last page can never be deleted, nor an id the page index does not hold.
    if (project.pages.size() < 2 || !m_pageIndex.contains(pageId))
        return false;
    std::vector<PagePtr> pages;
    std::copy_if(project.pages.begin(), project.pages.end(), std::back_inserter(pages),
                 [&](const PagePtr &page) { return page->id != pageId; });
    std::optional<QString> home;
    // Deleting the home page makes the first remaining page home: deleting A, the home, from
    // [A,B,C] makes B home.
    if (project.homePageId == pageId)
        home = pages.front()->id;
    replacePages(std::move(pages), std::move(home));
    return true;
}

bool ProjectController::renamePage(const QString &pageId, const QString &name)
{
    const QString trimmed = name.trimmed();
    // A blank name is refused before any program is required, so this returns false rather than
    // throwing.
    if (trimmed.isEmpty())
        return false;
    return updatePage(pageId, [&](const PagePtr &page) { return page->copyWith({.name = trimmed}); });
}

bool ProjectController::reorderPage(int fromIndex, int toIndex)
{
    const ProjectModel &project = requireProject();
    const int count = int(project.pages.size());
    if (fromIndex < 0 || fromIndex >= count)
        return false;
    // The target is the index in the final list and is clamped: with [A,B,C], reorderPage(0, 9)
    // moves to 2 and gives [B,C,A], while reorderPage(2, 9) clamps to 2 and changes nothing.
    const int target = std::clamp(toIndex, 0, count - 1);
    if (target == fromIndex)
        return false;
    std::vector<PagePtr> pages = project.pages;
    PagePtr moved = pages[std::size_t(fromIndex)];
    pages.erase(pages.begin() + fromIndex);
    pages.insert(pages.begin() + target, std::move(moved));
    replacePages(std::move(pages));
    return true;
}

bool ProjectController::setHomePage(const QString &pageId)
{
    const ProjectModel &project = requireProject();
    if (!m_pageIndex.contains(pageId) || project.homePageId == pageId)
        return false;
    replaceProject({.homePageId = pageId});
    return true;
}

bool ProjectController::updatePageBackground(const QString &pageId,
                                             const PageBackgroundModel &background)
{
    return updatePage(pageId,
                      [&](const PagePtr &page) { return page->copyWith({.background = background}); });
}

bool ProjectController::updatePageDuration(const QString &pageId, double seconds)
{
    // Out-of-range values are pulled in, not refused: 0.5 becomes 1 and 5000 becomes 3600.
    const double clamped = std::clamp(seconds, 1.0, 3600.0);
    return updatePage(pageId,
                      [&](const PagePtr &page) { return page->copyWith({.durationSeconds = clamped}); });
}

bool ProjectController::updatePageTransitionEffect(const QString &pageId,
                                                   std::optional<PageTransitionEffect> effect)
{
    return updatePage(pageId, [&](const PagePtr &page) {
        return page->copyWith({.transitionEffect = effect, .clearTransitionEffect = !effect});
    });
}

bool ProjectController::updatePageEffect(const QString &pageId, PageEffectType effect, int intensity)
{
    const int clamped = std::clamp(intensity, 1, 10);
    return updatePage(pageId, [&](const PagePtr &page) {
        return page->copyWith({.effect = effect, .effectIntensity = clamped});
    });
}

// ---- Components ----

bool ProjectController::addComponent(const QString &pageId, ComponentPtr component)
{
    // A component whose pageId differs from the target page is refused before any program is
    // required.
    if (!component || component->pageId != pageId)
        return false;
    return addComponents(pageId, {std::move(component)}) == 1;
}

bool ProjectController::replaceComponent(ComponentPtr component)
{
    // Required before the null check, so a null component still throws while no program is held.
    requireProject();
    return component && replaceComponents({std::move(component)}) == 1;
}

bool ProjectController::deleteComponent(const QString &pageId, const QString &componentId)
{
    return deleteComponents(pageId, {componentId}) == 1;
}

int ProjectController::addComponents(const QString &pageId, const std::vector<ComponentPtr> &components)
{
    requireProject();
    const PagePtr page = findPage(pageId);
    if (!page)
        return 0;
    std::vector<ComponentPtr> list = page->components;
    QSet<QString> ids;
    // The set starts with the page's own ids and grows with each accepted component, so two input
    // components with one id add only the first.
    for (const ComponentPtr &component : list)
        ids.insert(component->id);
    int added = 0;
    for (const ComponentPtr &component : components) {
        if (!component || component->pageId != pageId || ids.contains(component->id))
            continue;
        ids.insert(component->id);
        list.push_back(component);
        ++added;
    }
    // One updatePage for the whole batch, giving one publish and one updatedAt.
    if (added > 0)
        updatePage(pageId, [&](const PagePtr &current) {
            return current->copyWith({.components = std::move(list)});
        });
    return added;
}

int ProjectController::replaceComponents(const std::vector<ComponentPtr> &components)
{
    const ProjectModel &project = requireProject();
    // The new values by page, then by id; only components the program holds.
    QHash<QString, QHash<QString, ComponentPtr>> byPage;
    for (const ComponentPtr &component : components) {
        // Keyed by the component's own pageId, so one naming the wrong page is skipped; of two
        // inputs with the same page and id the later wins.
        if (component && m_componentIndex.contains(componentKey(component->pageId, component->id)))
            byPage[component->pageId].insert(component->id, component);
    }
    if (byPage.isEmpty())
        return 0;
    int replaced = 0;
    std::vector<PagePtr> pages = project.pages;
    for (PagePtr &page : pages) {
        const auto changes = byPage.constFind(page->id);
        if (changes == byPage.cend())
            continue;
        std::vector<ComponentPtr> list = page->components;
        for (ComponentPtr &component : list) {
            if (ComponentPtr next = changes->value(component->id)) {
                component = std::move(next);
                ++replaced;
            }
        }
        page = page->copyWith({.components = std::move(list)});
    }
    replacePages(std::move(pages));
    return replaced;
}

int ProjectController::deleteComponents(const QString &pageId, const QStringList &componentIds)
{
    // No requireProject here: without a program the page index is empty, so this returns 0 instead
    // of throwing.
    const PagePtr page = findPage(pageId);
    if (!page)
        return 0;
    // Ids not on the page are ignored and repeated ids count once, since removed comes from the
    // size difference.
    const QSet<QString> doomed(componentIds.begin(), componentIds.end());
    std::vector<ComponentPtr> kept;
    std::copy_if(page->components.begin(), page->components.end(), std::back_inserter(kept),
                 [&](const ComponentPtr &c) { return !doomed.contains(c->id); });
    const int removed = int(page->components.size() - kept.size());
    if (removed > 0)
        updatePage(pageId, [&](const PagePtr &current) {
            return current->copyWith({.components = std::move(kept)});
        });
    return removed;
}

std::optional<QString> ProjectController::duplicateComponent(const QString &pageId,
                                                             const QString &componentId)
{
    // No program means no indexed component, so this returns nullopt rather than throwing.
    const ComponentPtr source = findComponent(pageId, componentId);
    if (!source)
        return std::nullopt;
    // The copy goes on top, offset by 20 in x and y: with zIndex values 0, 3 and 5 it gets 6;
    // starting at 0 gives it at least 1.
    int topLayer = 0;
    for (const ComponentPtr &component : m_pageIndex.value(pageId)->components)
        topLayer = std::max(topLayer, component->zIndex);
    ComponentGeometry moved = source->geometry;
    moved.x += 20;
    moved.y += 20;
    const QString copyId = m_uuid();
    ComponentPtr copy = source->copyWithCommon({.id = copyId,
                                                .name = source->name + QStringLiteral(" 副本"),
                                                .geometry = moved,
                                                .zIndex = topLayer + 1});
    if (!addComponent(pageId, std::move(copy)))
        return std::nullopt;
    return copyId;
}

bool ProjectController::moveComponentLayer(const QString &pageId, const QString &componentId,
                                           int targetIndex)
{
    const PagePtr page = findPage(pageId);
    if (!page)
        return false;
    std::vector<ComponentPtr> layers = page->components;
    // Stable, so components sharing a zIndex keep their order in the list.
    std::stable_sort(layers.begin(), layers.end(), [](const ComponentPtr &a, const ComponentPtr &b) {
        return a->zIndex < b->zIndex;
    });
    const auto found = std::find_if(layers.begin(), layers.end(),
                                    [&](const ComponentPtr &c) { return c->id == componentId; });
    if (found == layers.end())
        return false;
    ComponentPtr moving = *found;
    layers.erase(found);
    // Clamped against the list without the moving component, so any index past the end puts it on
    // top: moving A in [A,B,C] to 5 gives [B,C,A] with zIndex 0, 1, 2.
    const int target = std::clamp(targetIndex, 0, int(layers.size()));
    layers.insert(layers.begin() + target, std::move(moving));
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // Components already on their layer stay the same value.
        if (layers[i]->zIndex != int(i))
            layers[i] = layers[i]->copyWithCommon({.zIndex = int(i)});
    }
    return updatePage(pageId, [&](const PagePtr &current) {
        return current->copyWith({.components = std::move(layers)});
    });
}

bool ProjectController::updateProgramSettings(const AppSettings &settings)
{
    // Without a program this returns false instead of throwing; the settings are copied into a new
    // shared value held by the program.
    if (!m_project)
        return false;
    replaceProject({.programSettings = std::make_shared<const AppSettings>(settings)});
    return true;
}

} // namespace orv
