/*
 * Routes the editor's property edits to the program held by ProjectController, picking the
 * component or page either from an explicit PropertyTarget or from the live selection in
 * SelectionController. resolveComponent and resolvePage turn a target into what exists at the
 * moment of the call. Component writes merge a JSON patch into the component's own JSON, rebuild
 * the component through ComponentFactory and hand it to replaceComponent. Page writes pass the
 * resolved page id on to ProjectController's per-field updaters. patchNested and
 * updateGeometryForOrientation end in patchComponent and updateCommon, and only the two controller
 * references are held.
 */
#include "controllers/property_controller.h"

#include "controllers/project_controller.h"
#include "controllers/selection_controller.h"
#include "models/component_factory.h"
#include "models/page_model.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orv {

namespace {

// Any of these keys makes the patch fail, whatever its value, so even a patch that repeats the
// component's current id throws.
void requireOwnKeys(const Json &patch)
{
    for (const char *key : {"id", "pageId", "type"}) {
        if (patch.contains(key))
            throw std::invalid_argument("属性更新不得修改组件标识、归属页面或类型");
    }
}

// Shallow: each key of the patch replaces the value under it (keeping its place) or is
// appended.
void mergeInto(Json &object, const Json &patch)
{
    // A nested object in the patch replaces the stored one whole, which is why patchNested merges
    // one level down first.
    for (const auto &[key, value] : patch.items())
        object[key] = value;
}

} // namespace

PropertyController::PropertyController(ProjectController &projects, SelectionController &selection)
    : m_projects(projects), m_selection(selection)
{
}

ComponentPtr PropertyController::component() const
{
    return m_selection.selectedComponent();
}

PagePtr PropertyController::page() const
{
    return m_selection.selectedPage();
}

std::optional<PropertyTarget> PropertyController::captureComponent() const
{
    const ComponentPtr selected = component();
    if (!selected)
        return std::nullopt;
    // The type is kept so that resolveComponent can refuse a different kind of component that now
    // carries the same id.
    return PropertyTarget{selected->pageId, selected->id, selected->type()};
}

std::optional<PropertyTarget> PropertyController::capturePage() const
{
    const PagePtr selected = page();
    if (!selected)
        return std::nullopt;
    // An empty componentId marks a page target, and resolveComponent returns null for it, so a
    // page target never reaches a component write.
    return PropertyTarget{selected->id, {}, std::nullopt};
}

ComponentPtr PropertyController::resolveComponent(const std::optional<PropertyTarget> &target) const
{
    // With no target, the write follows the selection as it is at the call.
    if (!target)
        return component();
    if (target->componentId.isEmpty())
        return nullptr;
    ComponentPtr found = m_projects.findComponent(target->pageId, target->componentId);
    // A target without a type matches a component of any type.
    if (found && target->type && found->type() != *target->type)
        return nullptr;
    return found;
}

std::optional<QString> PropertyController::resolvePage(const std::optional<PropertyTarget> &target) const
{
    // With a target, its page must still be in the program; without one, the selected page is
    // used, which selectedPage already looks up in the current program.
    const PagePtr found = target ? m_projects.findPage(target->pageId) : page();
    if (!found)
        return std::nullopt;
    return found->id;
}

// ---- Components ----

bool PropertyController::patchComponent(const Json &patch, const std::optional<PropertyTarget> &target)
{
    const ComponentPtr current = resolveComponent(target);
    // An empty patch is refused here instead of replacing the component with an identical copy.
    if (!current || !patch.is_object() || patch.empty())
        return false;
    requireOwnKeys(patch);
    // Starting from the component's full JSON keeps every field the patch leaves out when fromJson
    // rebuilds it.
    Json object = current->toJson();
    mergeInto(object, patch);
    return m_projects.replaceComponent(ComponentFactory::fromJson(object));
}

bool PropertyController::patchNested(const QString &key, const Json &patch,
                                     const std::optional<PropertyTarget> &target)
{
    const ComponentPtr current = resolveComponent(target);
    // An empty patch is not refused here: it still rewrites the key with its stored value (or an
    // empty object) and so replaces the component.
    if (!current || !patch.is_object())
        return false;
    const std::string name = key.toStdString();
    const Json stored = current->toJson();
    const auto found = stored.find(name);
    // For example, a stored "border" of {"width":2,"style":1} with the patch {"width":4} gives
    // {"width":4,"style":1}.
    Json nested = found != stored.end() && found->is_object() ? *found : Json::object();
    mergeInto(nested, patch);
    // This pins the inner patchComponent to the component just resolved, so it cannot move to a
    // different selection.
    const PropertyTarget resolved{current->pageId, current->id, current->type()};
    return patchComponent(Json{{name, std::move(nested)}}, resolved);
}

bool PropertyController::updateCommon(const CommonPropertyChanges &changes,
                                      const std::optional<PropertyTarget> &target)
{
    const ComponentPtr current = resolveComponent(target);
    if (!current)
        return false;
    std::optional<double> opacity;
    // A NaN opacity is dropped, which keeps the component's value; other values are pinned to the
    // range, e.g. 1.4 becomes 1.0 and -0.2 becomes 0.0.
    if (changes.opacity && !std::isnan(*changes.opacity))
        opacity = std::clamp(*changes.opacity, 0.0, 1.0);
    // This path goes through copyWithCommon rather than JSON, and the other members are passed on
    // as given, without clamping here.
    return m_projects.replaceComponent(current->copyWithCommon({
        .name = changes.name,
        .geometry = changes.geometry,
        .portraitGeometry = changes.portraitGeometry,
        .opacity = opacity,
        .visible = changes.visible,
        .locked = changes.locked,
        .animationEffect = changes.animationEffect,
        .animationDuration = changes.animationDuration,
    }));
}

bool PropertyController::updateGeometryForOrientation(const ComponentGeometry &geometry,
                                                      DesignOrientation orientation,
                                                      const std::optional<PropertyTarget> &target)
{
    // Any orientation other than portrait writes the landscape geometry.
    if (orientation == DesignOrientation::portrait)
        return updateCommon({.portraitGeometry = geometry}, target);
    return updateCommon({.geometry = geometry}, target);
}

// ---- Pages ----

bool PropertyController::updatePageBackground(const PageBackgroundModel &background,
                                              const std::optional<PropertyTarget> &target)
{
    const std::optional<QString> pageId = resolvePage(target);
    // When the page cannot be resolved, the && returns false without calling ProjectController.
    return pageId && m_projects.updatePageBackground(*pageId, background);
}

bool PropertyController::updatePageDuration(double seconds, const std::optional<PropertyTarget> &target)
{
    const std::optional<QString> pageId = resolvePage(target);
    return pageId && m_projects.updatePageDuration(*pageId, seconds);
}

bool PropertyController::updatePageTransitionEffect(std::optional<PageTransitionEffect> effect,
                                                    const std::optional<PropertyTarget> &target)
{
    const std::optional<QString> pageId = resolvePage(target);
    return pageId && m_projects.updatePageTransitionEffect(*pageId, effect);
}

bool PropertyController::updatePageEffect(PageEffectType effect, int intensity,
                                          const std::optional<PropertyTarget> &target)
{
    const std::optional<QString> pageId = resolvePage(target);
    return pageId && m_projects.updatePageEffect(*pageId, effect, intensity);
}

} // namespace orv
