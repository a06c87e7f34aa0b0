/*
 * Checks ComponentCommonFields, both directly and through ProbeComponent, a model with one own
 * field built on ComponentModel. Tests cover defaults, clamps and type fallbacks, and when
 * portraitGeometry is present. They also check the written key order with own keys after the
 * common ones, and copyWithCommon with geometryFor. The shared gradient, border, action and
 * padding records are checked too.
 */
#include "models/base_component.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

// A minimal component model to exercise the common fields through the model base.
struct ProbeComponent : ComponentModel<ProbeComponent, ComponentType::text>
{
    // label is handed to the visitor in fields(), and in the written object it comes after every
    // common key.
    QString label = QStringLiteral("p");
    template <class F>
    void fields(F &f)
    {
        f("label", label);
    }
    bool operator==(const ProbeComponent &) const = default;
};

TEST(CommonFields, DefaultsWhenNoKeys)
{
    const auto c = ComponentCommonFields::fromJson(Json::object());
    EXPECT_EQ(c.id, "");
    EXPECT_EQ(c.pageId, "");
    EXPECT_EQ(c.name, "未命名组件");
    EXPECT_EQ(c.geometry, (ComponentGeometry{{}, 0, 0, 320, 180, 0}));
    EXPECT_FALSE(c.portraitGeometry);
    EXPECT_EQ(c.opacity, 1.0);
    EXPECT_TRUE(c.visible);
    EXPECT_FALSE(c.locked);
    EXPECT_EQ(c.zIndex, 0);
    EXPECT_EQ(c.animationEffect, ComponentAnimationEffect::none);
    EXPECT_EQ(c.animationDuration, 2.0);
}

TEST(CommonFields, ClampsAndKinds)
{
    struct Case
    {
        const char *json;
        double opacity;
        double duration;
        int z;
        bool visible;
    };
    // opacity clamps to 0..1 and animationDuration to 0.2..60. zIndex truncates 2.7 to 2 and
    // saturates 1e30 at the int maximum. visible keeps its default true when given the text
    // "false".
    const Case cases[] = {
        {R"({"opacity":1.5,"animationDuration":0})", 1, 0.2, 0, true},
        {R"({"opacity":-0.2,"animationDuration":100})", 0, 60, 0, true},
        {R"({"zIndex":2.7,"visible":"false"})", 1, 2, 2, true},
        {R"({"zIndex":-3,"visible":false})", 1, 2, -3, false},
        {R"({"zIndex":1e30})", 1, 2, std::numeric_limits<int>::max(), true},
    };
    for (const auto &k : cases) {
        const auto c = ComponentCommonFields::fromJson(Json::parse(k.json));
        EXPECT_EQ(c.opacity, k.opacity) << k.json;
        EXPECT_EQ(c.animationDuration, k.duration) << k.json;
        EXPECT_EQ(c.zIndex, k.z) << k.json;
        EXPECT_EQ(c.visible, k.visible) << k.json;
    }
}

TEST(CommonFields, PortraitGeometryPresence)
{
    // Any object, even an empty one, gives a present default geometry; null and a list both leave
    // it unset.
    EXPECT_TRUE(ComponentCommonFields::fromJson(Json::parse(R"({"portraitGeometry":{}})"))
                    .portraitGeometry.has_value());
    EXPECT_EQ(*ComponentCommonFields::fromJson(Json::parse(R"({"portraitGeometry":{}})"))
                   .portraitGeometry,
              ComponentGeometry{});
    EXPECT_FALSE(ComponentCommonFields::fromJson(Json::parse(R"({"portraitGeometry":null})"))
                     .portraitGeometry);
    EXPECT_FALSE(ComponentCommonFields::fromJson(Json::parse(R"({"portraitGeometry":[]})"))
                     .portraitGeometry);
}

TEST(CommonFields, WrittenInOrderAndRoundTrips)
{
    const auto probe = ProbeComponent::fromJson(Json::object());
    const Json out = probe->toJson();
    std::vector<std::string> keys;
    for (const auto &[k, v] : out.items())
        keys.push_back(k);
    const std::vector<std::string> expected = {
        "id", "pageId", "type", "name", "x", "y", "width", "height", "rotation",
        "portraitGeometry", "opacity", "visible", "locked", "zIndex", "animationEffect",
        "animationDuration", "label"};
    EXPECT_EQ(keys, expected);
    // An unset portraitGeometry is still written, as null; geometry numbers are written as reals
    // and zIndex as an integer.
    EXPECT_TRUE(out["portraitGeometry"].is_null());
    EXPECT_EQ(out["type"], "text");
    EXPECT_TRUE(out["width"].is_number_float());
    EXPECT_TRUE(out["zIndex"].is_number_integer());
    EXPECT_EQ(out.dump(), ProbeComponent::fromJson(out)->toJson().dump());
    EXPECT_TRUE(ProbeComponent::fromJson(out)->equals(*probe));
}

TEST(CommonFields, GeometryForAndCopyWithCommon)
{
    // With no portraitGeometry set, geometryFor(portrait) uses the landscape geometry, so x is 5.
    auto probe = ProbeComponent::fromJson(Json::parse(R"({"label":"keep","x":5})"));
    EXPECT_EQ(probe->geometryFor(DesignOrientation::portrait).x, 5);
    const auto renamed = probe->copyWithCommon({.name = QStringLiteral("n")});
    const auto *typed = dynamic_cast<const ProbeComponent *>(renamed.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->label, "keep");
    EXPECT_EQ(typed->name, "n");
    EXPECT_FALSE(typed->equals(*probe));
    ComponentGeometry portrait;
    portrait.x = 9;
    // Once a portrait geometry is set, each orientation reads its own: portrait x is 9 and
    // landscape x stays 5.
    const auto withPortrait = probe->copyWithCommon({.portraitGeometry = portrait});
    EXPECT_EQ(withPortrait->geometryFor(DesignOrientation::portrait).x, 9);
    EXPECT_EQ(withPortrait->geometryFor(DesignOrientation::landscape).x, 5);
}

TEST(SharedRecords, GradientBorderAction)
{
    // A one-item list and a list of texts both fall back to defaultColors; reals truncate, so 1.9
    // gives 1 and 4294967295.5 gives 4294967295.
    EXPECT_EQ(GradientModel::fromJson(Json::parse(R"({"colors":[1]})")).colors,
              GradientModel::defaultColors());
    EXPECT_EQ(GradientModel::fromJson(Json::parse(R"({"colors":["1","2"]})")).colors,
              GradientModel::defaultColors());
    EXPECT_EQ(GradientModel::fromJson(Json::parse(R"({"colors":[1.9,4294967295.5]})")).colors,
              (std::vector<Argb>{1, 4294967295LL}));
    const auto action = ButtonActionModel::fromJson(Json::parse(R"({"type":"navigatePage"})"));
    EXPECT_EQ(action.type, ButtonActionType::navigatePage);
    EXPECT_EQ(action.target, "");
    // A negative border colour is kept as written, and width defaults to 1.0.
    const auto border = BorderModel::fromJson(Json::parse(R"({"color":-5})"));
    EXPECT_EQ(border.toJson().dump(), R"({"enabled":false,"color":-5,"width":1.0})");
    EXPECT_EQ(PaddingModel::all(3).toJson().dump(),
              R"({"left":3.0,"top":3.0,"right":3.0,"bottom":3.0})");
}

} // namespace
