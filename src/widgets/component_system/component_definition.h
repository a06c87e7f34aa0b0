#pragma once

#include "core/ui/app_icons.h"
#include "models/base_component.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/component_view.h"

#include <functional>
#include <set>

namespace orv {

// The operating systems a component type can be unavailable on.
enum class OsPlatform { windows, linux, macos };

OsPlatform currentOsPlatform();

// Builds a new component of a type with its creation defaults.
using ComponentCreateFunction =
    std::function<ComponentPtr(const QString &id, const QString &pageId, int zIndex)>;
// Draws a component of a type; returns a new view without parent, owned by the caller.
using ComponentRenderFunction = std::function<ComponentViewPtr(
    const ComponentBuildContext &, const ComponentPtr &, const ComponentRenderContext &)>;

// One row of the component registry.
struct ComponentDefinition
{
    ComponentType type = ComponentType::unknown;
    QString label;
    // Tool-panel group: "基础", "信息", "媒体", "数据", "内容", "交互" or "扩展".
    QString category;
    AppIconGlyph icon = AppIconGlyph::extension;
    ComponentCreateFunction create;
    ComponentRenderFunction render;
    // Offered in the tool panel and creatable.
    bool enabled = true;
    std::set<OsPlatform> unsupportedPlatforms;
};

} // namespace orv
