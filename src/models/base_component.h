#pragma once

#include "models/shared_records.h"

#include <memory>

namespace orv {

class BaseComponent;
// Components are immutable values shared between page versions, undo snapshots and views.
using ComponentPtr = std::shared_ptr<const BaseComponent>;

// The fields every component has, except its type.
struct ComponentCommonFields
{
    QString id;
    QString pageId;
    QString name = QStringLiteral("未命名组件");
    ComponentGeometry geometry;
    std::optional<ComponentGeometry> portraitGeometry;
    double opacity = 1;
    bool visible = true;
    bool locked = false;
    int zIndex = 0;
    ComponentAnimationEffect animationEffect = ComponentAnimationEffect::none;
    double animationDuration = 2;

    static ComponentCommonFields fromJson(const Json &object);
    // Same as fromJson, reading through an existing reader (keeps its key-order hint).
    static ComponentCommonFields read(const FieldReader &reader);

    bool operator==(const ComponentCommonFields &) const = default;
};

// The named values of copyWithCommon; unset members keep the component's value.
struct CommonChanges
{
    std::optional<QString> id;
    std::optional<QString> pageId;
    std::optional<QString> name;
    std::optional<ComponentGeometry> geometry;
    std::optional<ComponentGeometry> portraitGeometry;
    std::optional<double> opacity;
    std::optional<bool> visible;
    std::optional<bool> locked;
    std::optional<int> zIndex;
    std::optional<ComponentAnimationEffect> animationEffect;
    std::optional<double> animationDuration;
};

class BaseComponent : public ComponentCommonFields
{
public:
    virtual ~BaseComponent() = default;

    virtual ComponentType type() const = 0;
    // The common keys followed by the type's own keys in declared order.
    virtual Json toJson() const = 0;
    // A new component of the same class with the given common fields replaced; no clamps.
    virtual ComponentPtr copyWithCommon(const CommonChanges &changes) const = 0;
    // Field-by-field equality, type-specific fields included.
    virtual bool equals(const BaseComponent &other) const = 0;

    // The type name written under "type" (an extension component may keep its own).
    virtual QString typeName() const { return enumName(type()); }

    Json commonToJson() const;
    const ComponentGeometry &geometryFor(DesignOrientation orientation) const;

    const ComponentCommonFields &common() const { return *this; }

protected:
    BaseComponent() = default;
    BaseComponent(const BaseComponent &) = default;
    BaseComponent &operator=(const BaseComponent &) = default;
    void applyCommon(const CommonChanges &changes);
    void readCommon(const FieldReader &reader);
};

// CRTP base of every component model: fromJson, toJson, copyWithCommon and equals from
// the model's fields() list (see field_io.h).
template <class T, ComponentType TypeValue>
class ComponentModel : public BaseComponent
{
public:
    static constexpr ComponentType kType = TypeValue;

    ComponentType type() const override { return TypeValue; }

    static std::shared_ptr<const T> fromJson(const Json &object)
    {
        auto model = std::make_shared<T>();
        FieldReader reader(object);
        model->readCommon(reader);
        readFields(*model, reader);
        return model;
    }

    Json toJson() const override
    {
        Json object = commonToJson();
        FieldWriter writer(object);
        const_cast<T &>(self()).fields(writer);
        return object;
    }

    ComponentPtr copyWithCommon(const CommonChanges &changes) const override
    {
        auto copy = std::make_shared<T>(self());
        copy->applyCommon(changes);
        return copy;
    }

    bool equals(const BaseComponent &other) const override
    {
        const auto *o = dynamic_cast<const T *>(&other);
        return o && *o == self();
    }

    // Copy-and-set: returns a changed copy, e.g. text->with([](auto &t) { t.content = "x"; }).
    template <class Fn>
    std::shared_ptr<const T> with(Fn &&change) const
    {
        auto copy = std::make_shared<T>(self());
        change(*copy);
        return copy;
    }

    bool operator==(const ComponentModel &o) const { return common() == o.common(); }

private:
    const T &self() const { return static_cast<const T &>(*this); }
};

} // namespace orv
