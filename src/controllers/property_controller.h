#pragma once

#include "models/base_component.h"

#include <optional>

namespace orv {

struct PageBackgroundModel;
class PageModel;
class ProjectController;
class SelectionController;
using PagePtr = std::shared_ptr<const PageModel>;

// What a property write lands on: a page, or a component of it. A captured component
// target keeps the component's type, so a write built for one kind of component never
// lands on another.
struct PropertyTarget
{
    QString pageId;
    QString componentId; // empty for a page
    std::optional<ComponentType> type;

    bool operator==(const PropertyTarget &) const = default;
};

// The common fields updateCommon may set; unset members keep the component's value. The
// id, page and zIndex are never changed here.
struct CommonPropertyChanges
{
    std::optional<QString> name;
    std::optional<ComponentGeometry> geometry;
    std::optional<ComponentGeometry> portraitGeometry;
    std::optional<double> opacity; // clamped to 0..1
    std::optional<bool> visible;
    std::optional<bool> locked;
    std::optional<ComponentAnimationEffect> animationEffect;
    std::optional<double> animationDuration;
};

// The one write path of property edits: forms, dialogs, canvas resizes, quick actions and
// the layer panel's lock and visibility buttons. It holds no state and records nothing:
// after a true result the caller calls EditorController::markChanged.
//
// Every write takes an optional target and otherwise acts on the selection as it is at the
// call: the primary selected component, or the selected page. A caller that waits (a file
// dialog, an import, an editing dialog) captures the target before the wait, so the result
// lands where the operator started. A target that is gone, or a component now of another
// type, gives false and changes nothing.
//
// Component writes go through the component's JSON: the patch is merged into it and the
// component is rebuilt by ComponentFactory::fromJson, so every value passes the same
// defaults and clamps as a loaded program. A write compares nothing: setting a value it
// already has still replaces the component and returns true.
class PropertyController
{
public:
    PropertyController(ProjectController &projects, SelectionController &selection);
    // The current program's owner (its pages for the page pickers of the forms).
    ProjectController &projects() const { return m_projects; }

    // The primary selected component of the selected page, and the selected page.
    ComponentPtr component() const;
    PagePtr page() const;
    // The selection as a target to write to later; none when nothing is selected.
    std::optional<PropertyTarget> captureComponent() const;
    std::optional<PropertyTarget> capturePage() const;
    // The component a captured target names as it is now; null when it is gone or changed type.
    ComponentPtr componentAt(const PropertyTarget &target) const { return resolveComponent(target); }

    // Merges the patch's keys into the component's JSON object (present keys keep their
    // place, new ones are appended; a nested object or list replaces the old value whole;
    // null gives the field's default) and replaces the component. False for an empty (or
    // non-object) patch. Throws std::invalid_argument
    // "属性更新不得修改组件标识、归属页面或类型" for a patch holding "id", "pageId" or
    // "type", before anything changes.
    bool patchComponent(const Json &patch, const std::optional<PropertyTarget> &target = {});
    // Merges the patch into the object under `key` (an empty object when that is missing
    // or not an object), so that the nested value's other fields stay, then patchComponent
    // with that one key. Used for "action", "border" and "gradient".
    bool patchNested(const QString &key, const Json &patch,
                     const std::optional<PropertyTarget> &target = {});
    bool updateCommon(const CommonPropertyChanges &changes,
                      const std::optional<PropertyTarget> &target = {});
    // Landscape writes `geometry`, portrait `portraitGeometry`.
    bool updateGeometryForOrientation(const ComponentGeometry &geometry,
                                      DesignOrientation orientation,
                                      const std::optional<PropertyTarget> &target = {});

    bool updatePageBackground(const PageBackgroundModel &background,
                              const std::optional<PropertyTarget> &target = {});
    // Clamped to 1..3600 seconds.
    bool updatePageDuration(double seconds, const std::optional<PropertyTarget> &target = {});
    // None removes the page's own transition, so that it follows the program's default.
    bool updatePageTransitionEffect(std::optional<PageTransitionEffect> effect,
                                    const std::optional<PropertyTarget> &target = {});
    // The intensity clamped to 1..10.
    bool updatePageEffect(PageEffectType effect, int intensity,
                          const std::optional<PropertyTarget> &target = {});

private:
    // The component a write lands on; null when there is none.
    ComponentPtr resolveComponent(const std::optional<PropertyTarget> &target) const;
    // The id of the page a write lands on; none when the page is not in the program.
    std::optional<QString> resolvePage(const std::optional<PropertyTarget> &target) const;

    ProjectController &m_projects;
    SelectionController &m_selection;
};

} // namespace orv
