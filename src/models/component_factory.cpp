#include "models/component_factory.h"

#include "models/components/extension_component.h"

namespace orv {

namespace {

ComponentPtr extensionFromJson(const Json &object, ComponentType type)
{
    const Json &typeValue = jsonAt(object, "type");
    std::optional<QString> rawType;
    if (type == ComponentType::unknown)
        rawType = typeValue.is_string() ? jsonString(typeValue) : QStringLiteral("unknown");
    const Json &configuration = jsonAt(object, "configuration");
    return std::make_shared<ExtensionComponent>(
        ComponentCommonFields::fromJson(object), type, std::move(rawType),
        configuration.is_object() ? configuration : Json::object());
}

} // namespace

ComponentPtr ComponentFactory::fromJson(const Json &object)
{
    const auto type = enumFromName(jsonAt(object, "type"), ComponentType::unknown);
    switch (type) {
    // Types with a model of their own are dispatched here as their models land.
    default:
        return extensionFromJson(object, type);
    }
}

} // namespace orv
