/*
 * Tests how ComponentFactory::fromJson dispatches on the type key. Unknown or malformed type names
 * and the extension types become ExtensionComponent objects. These keep the raw type text and a
 * configuration object, so writing them reproduces the input byte for byte. It also checks
 * copyWithCommon on such components, and that every ComponentType round trips from a default
 * object with the common keys first.
 */
#include "component_model_checks.h"

#include "models/component_factory.h"
#include "models/components/extension_component.h"

#include <set>

using namespace orv;
using namespace orv::test;

namespace {

Json parse(const char *text) { return Json::parse(text); }

const ExtensionComponent *asExtension(const ComponentPtr &c)
{
    return dynamic_cast<const ExtensionComponent *>(c.get());
}

// The common keys in their written form, with a given type name.
Json commonObject(const char *type)
{
    // The common keys are given in written form so a round trip can be compared as text. type sits
    // third as null and is then overwritten in place, keeping its position.
    Json o = parse(R"({"id":"c1","pageId":"p1","type":null,"name":"扩展","x":10.0,"y":20.5,
        "width":300.0,"height":200.0,"rotation":0.0,"portraitGeometry":null,"opacity":0.5,
        "visible":true,"locked":false,"zIndex":3,"animationEffect":"pulse",
        "animationDuration":3.0})");
    o["type"] = type;
    return o;
}

// Types expected to be read as ExtensionComponent, which DispatchByTypeName checks one by one.
const std::set<ComponentType> kExtensionTypes = {
    ComponentType::unknown, ComponentType::svg,    ComponentType::rtsp,
    ComponentType::hdmi,    ComponentType::weather, ComponentType::camera,
    ComponentType::live2d,  ComponentType::digitalHuman, ComponentType::map};

TEST(ComponentFactory, UnknownTypeSurvivesByteEqual)
{
    Json object = commonObject("fooBar");
    object["configuration"] = parse(R"({"k":1,"r":2.0})");
    const auto component = ComponentFactory::fromJson(object);
    const auto *ext = asExtension(component);
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(component->type(), ComponentType::unknown);
    EXPECT_EQ(ext->rawType(), QStringLiteral("fooBar"));
    const Json out = component->toJson();
    // Reals such as 2.0 keep their kind inside configuration, so the written text equals the
    // input.
    EXPECT_EQ(out.dump(), object.dump());
    EXPECT_EQ(keysOf(out)[2], "type");
    EXPECT_EQ(keysOf(out).back(), "configuration");
    EXPECT_EQ(out["configuration"]["r"].dump(), "2.0");
}

TEST(ComponentFactory, TypeValuesThatNameNoType)
{
    struct Case
    {
        Json type; // null here means the key is left out
        bool present;
        const char *written;
    };
    // A missing key, a number, null, a wrongly cased or padded name and the name "unknown" all
    // read as unknown. A text value is written back as given, while a missing or non-text value is
    // written as "unknown".
    const Case cases[] = {
        {Json(), false, "unknown"},   {Json(5), true, "unknown"},
        {Json(), true, "unknown"},    {Json("Text"), true, "Text"},
        {Json("cover"), true, "cover"}, {Json(" text"), true, " text"},
        {Json("unknown"), true, "unknown"},
    };
    for (const auto &c : cases) {
        Json object = parse(R"({"id":"u"})");
        if (c.present)
            object["type"] = c.type;
        const auto component = ComponentFactory::fromJson(object);
        const auto *ext = asExtension(component);
        ASSERT_NE(ext, nullptr) << object.dump();
        EXPECT_EQ(component->type(), ComponentType::unknown) << object.dump();
        EXPECT_EQ(ext->rawType(), QString::fromUtf8(c.written)) << object.dump();
        EXPECT_EQ(component->toJson()["type"], c.written) << object.dump();
        // With no configuration key, the extension still holds an empty object.
        EXPECT_TRUE(ext->configuration().is_object());
        EXPECT_TRUE(ext->configuration().empty());
    }
}

TEST(ComponentFactory, ExtensionTypesKeepConfiguration)
{
    Json object = commonObject("camera");
    object["configuration"] = parse(R"({"source":" av://v4l2:/dev/video0 ","extra":[1,2.5]})");
    const auto camera = ComponentFactory::fromJson(object);
    const auto *ext = asExtension(camera);
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(camera->type(), ComponentType::camera);
    // A recognised extension type keeps no raw type text.
    EXPECT_FALSE(ext->rawType().has_value());
    EXPECT_EQ(camera->toJson().dump(), object.dump());

    // A configuration that is a list, a text or null is replaced by an empty object.
    for (const char *bad : {R"([1,2])", R"("source")", "null"}) {
        object["configuration"] = parse(bad);
        const Json out = ComponentFactory::fromJson(object)->toJson();
        EXPECT_EQ(out["configuration"].dump(), "{}") << bad;
    }

    // A patch of the configuration alone keeps every common field.
    Json patched = camera->toJson();
    patched["configuration"] = parse(R"({"source":"rtsp://cam"})");
    const auto rebuilt = ComponentFactory::fromJson(patched);
    EXPECT_EQ(rebuilt->common(), camera->common());
    EXPECT_EQ(asExtension(rebuilt)->configuration()["source"], "rtsp://cam");

    // Common clamps apply as for every type.
    object["animationDuration"] = 100;
    // The value 100 becomes the upper bound 60.
    EXPECT_EQ(ComponentFactory::fromJson(object)->animationDuration, 60.0);
}

TEST(ComponentFactory, ExtensionCopyWithCommonKeepsTypeAndData)
{
    Json object = commonObject("fooBar");
    object["configuration"] = parse(R"({"k":1})");
    const auto original = ComponentFactory::fromJson(object);
    // Only name and zIndex change while id, animation, raw type and configuration carry over;
    // setting them back to the original name and zIndex 3 gives an equal component.
    const auto copy = original->copyWithCommon({.name = QStringLiteral("新名"), .zIndex = 9});
    const auto *ext = asExtension(copy);
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(copy->name, "新名");
    EXPECT_EQ(copy->zIndex, 9);
    EXPECT_EQ(copy->id, "c1");
    EXPECT_EQ(copy->animationEffect, ComponentAnimationEffect::pulse);
    EXPECT_EQ(ext->rawType(), QStringLiteral("fooBar"));
    EXPECT_EQ(ext->configuration(), parse(R"({"k":1})"));
    EXPECT_FALSE(copy->equals(*original));
    EXPECT_TRUE(copy->copyWithCommon({.name = original->name, .zIndex = 3})->equals(*original));
}

TEST(ComponentFactory, DispatchByTypeName)
{
    for (const auto type : enumValues<ComponentType>()) {
        Json object = Json::object();
        object["type"] = enumName(type).toStdString();
        const auto component = ComponentFactory::fromJson(object);
        EXPECT_EQ(component->type(), type) << object.dump();
        const auto *ext = asExtension(component);
        if (kExtensionTypes.contains(type)) {
            ASSERT_NE(ext, nullptr) << object.dump();
            // rawType is set only for the unknown type.
            EXPECT_EQ(ext->rawType().has_value(), type == ComponentType::unknown);
        }
    }
}

TEST(ComponentFactory, EveryTypeRoundTripsFromDefaultObject)
{
    const auto types = enumValues<ComponentType>();
    // ComponentType has 40 values, so this count changes whenever a type is added or removed.
    ASSERT_EQ(types.size(), 40u);
    for (const auto type : types) {
        Json object = Json::object();
        object["type"] = enumName(type).toStdString();
        const auto first = ComponentFactory::fromJson(object);
        const Json written = first->toJson();
        const auto second = ComponentFactory::fromJson(written);
        EXPECT_TRUE(second->equals(*first)) << written.dump();
        EXPECT_EQ(second->toJson().dump(), written.dump());
        EXPECT_EQ(written["type"], enumName(type).toStdString());
        const auto keys = keysOf(written);
        // Each written object must start with the common keys in their fixed order.
        EXPECT_TRUE(std::equal(commonKeys().begin(), commonKeys().end(), keys.begin()))
            << written.dump();
    }
}

} // namespace
