/*
 * Holds component definitions in registration order and looks them up by type. create() refuses
 * types that are missing, disabled, without a factory or excluded on the running platform, and
 * build() falls back to the unsupported view when a type cannot render.
 */
#include "widgets/component_system/component_registry.h"

#include "widgets/component_system/builtin_component_definitions.h"
#include "widgets/component_system/unsupported_component_view.h"

#include <QUuid>

#include <algorithm>
#include <stdexcept>

namespace orv {

namespace {

// Marked noreturn so callers can use it in place of a throw.
[[noreturn]] void stateError(const QString &message)
{
    throw std::logic_error(message.toStdString());
}

} // namespace

// Fixed at compile time: anything that is neither Windows nor macOS counts as linux.
OsPlatform currentOsPlatform()
{
#if defined(Q_OS_WIN)
    return OsPlatform::windows;
#elif defined(Q_OS_MACOS)
    return OsPlatform::macos;
#else
    return OsPlatform::linux;
#endif
}

ComponentRegistry::ComponentRegistry() : ComponentRegistry(Options{}) {}

ComponentRegistry::ComponentRegistry(Options options) : m_options(std::move(options))
{
    // Filling an empty source here lets create() call it without a check.
    if (!m_options.uuid)
        m_options.uuid = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); };
}

void ComponentRegistry::registerDefinition(ComponentDefinition definition)
{
    if (definitionOf(definition.type))
        stateError(QStringLiteral("组件类型已注册：") + enumName(definition.type));
    m_definitions.push_back(std::move(definition));
}

void ComponentRegistry::registerBuiltInComponents()
{
    // Any definition already present, built-in or not, makes this a no-op, so a second call never
    // throws on duplicates.
    if (!m_definitions.empty())
        return;
    for (ComponentDefinition &definition : builtInDefinitions())
        registerDefinition(std::move(definition));
}

const ComponentDefinition *ComponentRegistry::definitionOf(ComponentType type) const
{
    // A linear scan; registerDefinition keeps types unique, so the first match is the only one.
    const auto it = std::find_if(m_definitions.begin(), m_definitions.end(),
                                 [type](const ComponentDefinition &d) { return d.type == type; });
    return it == m_definitions.end() ? nullptr : &*it;
}

std::vector<ComponentDefinition> ComponentRegistry::definitions() const
{
    std::vector<ComponentDefinition> offered;
    for (const auto &d : m_definitions) {
        // Definitions left out here stay registered, so build() still renders existing components
        // of those types.
        if (d.enabled && !isPlatformUnsupported(d))
            offered.push_back(d);
    }
    return offered;
}

ComponentPtr ComponentRegistry::create(const QString &pageId, ComponentType type, int zIndex) const
{
    const ComponentDefinition *definition = definitionOf(type);
    // A definition without a create function counts as unavailable, just as a disabled one does.
    if (!definition || !definition->enabled || !definition->create)
        stateError(QStringLiteral("组件类型不可用：") + enumName(type));
    if (isPlatformUnsupported(*definition))
        stateError(QStringLiteral("组件类型在当前平台不可用：") + enumName(type));
    return definition->create(m_options.uuid(), pageId, zIndex);
}

ComponentViewPtr ComponentRegistry::build(const ComponentBuildContext &context,
                                          const ComponentPtr &component,
                                          const ComponentRenderContext &renderContext) const
{
    const ComponentDefinition *definition = definitionOf(component->type());
    if (definition && definition->render)
        return definition->render(context, component, renderContext);
    return std::make_unique<UnsupportedComponentView>(context, *component);
}

bool ComponentRegistry::isPlatformUnsupported(const ComponentDefinition &definition) const
{
    return definition.unsupportedPlatforms.contains(m_options.platform);
}

} // namespace orv
