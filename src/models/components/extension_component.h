#pragma once

#include "models/base_component.h"

namespace orv {

// The model of type unknown and of the extension types without a model of their own
// (svg, rtsp, hdmi, weather, camera, live2d, digitalHuman, map). Keeps a free
// configuration map, and for unknown the stored type name, so nothing is lost on save.
class ExtensionComponent final : public BaseComponent
{
public:
    ExtensionComponent(ComponentCommonFields common, ComponentType type,
                       std::optional<QString> rawType, Json configuration);

    ComponentType type() const override { return m_type; }
    QString typeName() const override;
    Json toJson() const override;
    ComponentPtr copyWithCommon(const CommonChanges &changes) const override;
    bool equals(const BaseComponent &other) const override;

    const std::optional<QString> &rawType() const { return m_rawType; }
    // Always an object.
    const Json &configuration() const { return m_configuration; }

private:
    ComponentType m_type;
    std::optional<QString> m_rawType;
    Json m_configuration;
};

} // namespace orv
