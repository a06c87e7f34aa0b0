#pragma once

#include "widgets/component_system/component_definition.h"

#include <vector>

namespace orv {

// The table of component types: how each is named and grouped in the tool panel,
// created with its defaults and rendered. Filled once at start-up, then only read.
class ComponentRegistry
{
public:
    struct Options
    {
        // Source of new component ids; a version-4 UUID generator when empty.
        std::function<QString()> uuid;
        // The platform the application runs on.
        OsPlatform platform = currentOsPlatform();
    };

    ComponentRegistry();
    explicit ComponentRegistry(Options options);

    // Adds a definition under its type. Throws std::logic_error
    // "组件类型已注册：<type>" when the type is present (the registry is unchanged).
    void registerDefinition(ComponentDefinition definition);
    // Registers the 38 built-in definitions in their order, unless the registry holds a
    // definition already; then nothing changes.
    void registerBuiltInComponents();

    const ComponentDefinition *definitionOf(ComponentType type) const;
    // The definitions offered in the tool panel, in registration order: enabled and
    // available on this platform. A new list at each call.
    std::vector<ComponentDefinition> definitions() const;
    bool isEmpty() const { return m_definitions.empty(); }

    // A new component of the type on the page with a fresh id. Throws std::logic_error
    // "组件类型不可用：<type>" (no definition, or not enabled) or
    // "组件类型在当前平台不可用：<type>"; no id is drawn then.
    ComponentPtr create(const QString &pageId, ComponentType type, int zIndex) const;

    // The view of the component's type (enabled or not), or the unsupported view when
    // the type has no definition. The caller owns and places the result.
    ComponentViewPtr build(const ComponentBuildContext &context, const ComponentPtr &component,
                           const ComponentRenderContext &renderContext) const;

private:
    bool isPlatformUnsupported(const ComponentDefinition &definition) const;

    Options m_options;
    std::vector<ComponentDefinition> m_definitions; // registration order
};

} // namespace orv
