/*
 * Implements the catch-all component. It keeps a type, an optional stored type name and a
 * configuration object. It writes the configuration after the common fields, and it copies and
 * compares by value.
 */
#include "models/components/extension_component.h"

namespace orv {

// A configuration that is not a JSON object becomes an empty object, which keeps configuration()
// an object.
ExtensionComponent::ExtensionComponent(ComponentCommonFields common, ComponentType type,
                                       std::optional<QString> rawType, Json configuration)
    // Only type unknown keeps a stored name; the extension types write their own.
    : m_type(type), m_rawType(type == ComponentType::unknown ? std::move(rawType) : std::nullopt),
      m_configuration(configuration.is_object() ? std::move(configuration) : Json::object())
{
    static_cast<ComponentCommonFields &>(*this) = std::move(common);
}

QString ExtensionComponent::typeName() const
{
    // A kept stored name wins; otherwise the enum's name is used.
    return m_rawType ? *m_rawType : enumName(m_type);
}

Json ExtensionComponent::toJson() const
{
    Json object = commonToJson();
    FieldWriter::append(object, "configuration", m_configuration);
    return object;
}

ComponentPtr ExtensionComponent::copyWithCommon(const CommonChanges &changes) const
{
    // Copies the whole object, configuration included, and applies the changes only to the copy.
    auto copy = std::make_shared<ExtensionComponent>(*this);
    copy->applyCommon(changes);
    return copy;
}

bool ExtensionComponent::equals(const BaseComponent &other) const
{
    const auto *o = dynamic_cast<const ExtensionComponent *>(&other);
    // A null cast, meaning another concrete class, or any difference in common fields, type, name
    // or configuration makes the two unequal.
    return o && o->common() == common() && o->m_type == m_type && o->m_rawType == m_rawType
           && o->m_configuration == m_configuration;
}

} // namespace orv
