/*
 * Reads, writes and partially replaces the fields every component shares. read pulls each common
 * key through a FieldReader and passes ranges for opacity and animationDuration. commonToJson
 * writes the same keys in the same order, with "type" inserted after pageId. ComponentModel then
 * appends the type's own keys to that object.
 */
#include "models/base_component.h"

namespace orv {

ComponentCommonFields ComponentCommonFields::fromJson(const Json &object)
{
    return read(FieldReader(object));
}

ComponentCommonFields ComponentCommonFields::read(const FieldReader &f)
{
    // c starts from the declared defaults, e.g. opacity 1 and visible true, before the reader is
    // applied.
    ComponentCommonFields c;
    f("id", c.id);
    f("pageId", c.pageId);
    f("name", c.name);
    // The landscape geometry is stored flat at the top level of the component object.
    f("x", c.geometry.x);
    f("y", c.geometry.y);
    f("width", c.geometry.width);
    f("height", c.geometry.height);
    f("rotation", c.geometry.rotation);
    f("portraitGeometry", c.portraitGeometry);
    // Only opacity and animationDuration hand bounds to the reader.
    f("opacity", c.opacity, Range{0, 1});
    f("visible", c.visible);
    f("locked", c.locked);
    f("zIndex", c.zIndex);
    f("animationEffect", c.animationEffect);
    f("animationDuration", c.animationDuration, Range{0.2, 60});
    return c;
}

Json BaseComponent::commonToJson() const
{
    Json o = Json::object();
    auto &items = o.get_ref<Json::object_t &>();
    // Exactly 16 common keys are written below; the type's own keys appended afterwards may grow
    // the object further.
    items.reserve(16);
    FieldWriter w(o);
    w("id", id);
    w("pageId", pageId);
    // typeName is virtual, so an extension component can write a name other than its enum's.
    FieldWriter::append(o, "type", toJsonValue(typeName()));
    w("name", name);
    w("x", geometry.x);
    w("y", geometry.y);
    w("width", geometry.width);
    w("height", geometry.height);
    w("rotation", geometry.rotation);
    w("portraitGeometry", portraitGeometry);
    w("opacity", opacity);
    w("visible", visible);
    w("locked", locked);
    w("zIndex", zIndex);
    w("animationEffect", animationEffect);
    w("animationDuration", animationDuration);
    return o;
}

const ComponentGeometry &BaseComponent::geometryFor(DesignOrientation orientation) const
{
    // Portrait falls back to the landscape geometry when no portrait geometry is stored.
    if (orientation == DesignOrientation::portrait && portraitGeometry)
        return *portraitGeometry;
    return geometry;
}

void BaseComponent::applyCommon(const CommonChanges &c)
{
    if (c.id) id = *c.id;
    if (c.pageId) pageId = *c.pageId;
    if (c.name) name = *c.name;
    if (c.geometry) geometry = *c.geometry;
    // A change can set a portrait geometry but cannot clear it back to none.
    if (c.portraitGeometry) portraitGeometry = *c.portraitGeometry;
    if (c.opacity) opacity = *c.opacity;
    if (c.visible) visible = *c.visible;
    if (c.locked) locked = *c.locked;
    if (c.zIndex) zIndex = *c.zIndex;
    if (c.animationEffect) animationEffect = *c.animationEffect;
    if (c.animationDuration) animationDuration = *c.animationDuration;
}

void BaseComponent::readCommon(const FieldReader &reader)
{
    // Assigning through the base reference replaces only the common part and leaves the type's own
    // fields untouched.
    static_cast<ComponentCommonFields &>(*this) = ComponentCommonFields::read(reader);
}

} // namespace orv
