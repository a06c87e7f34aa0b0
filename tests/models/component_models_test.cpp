/*
 * Runs parameterised tests over every entry of kModels, one per built-in component type. They
 * check a default read against the listed own-key defaults, that changed and variant values
 * survive a write and a read, and that copyWithCommon keeps the concrete class and own fields.
 * changed() derives a different value of the same JSON kind for each own key. The variants supply
 * what it cannot derive, such as enumeration names and actions.
 */
#include "models/component_factory.h"
#include "models/components/extension_component.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace orv;

namespace {

// The common keys in written order; ownPart relies on them coming first to split off the own keys
// by position.
const std::vector<std::string> kCommonKeys = {
    "id", "pageId", "type", "name", "x", "y", "width", "height", "rotation", "portraitGeometry",
    "opacity", "visible", "locked", "zIndex", "animationEffect", "animationDuration"};

struct ModelCase
{
    const char *type;
    // The own keys, in written order, with the values a reader gives when they are missing.
    const char *defaults;
    // Values for the keys that changed() cannot vary on its own: enumerations, actions and
    // lists that are empty by default.
    const char *variants;
};

// Lets gtest print a case by its type name instead of raw bytes.
void PrintTo(const ModelCase &c, std::ostream *os)
{
    *os << c.type;
}

// Each defaults text must match the written own part exactly, including 36.0 against 36, since the
// comparison is by dump() text.
const ModelCase kModels[] = {
    {"text",
     R"({"content":"文本","fontFamily":"","fontSize":36.0,"fontWeight":400,"italic":false,"alignment":"left","lineHeight":1.2,"letterSpacing":0.0,"textColor":4294967295,"backgroundColor":0,"padding":{"left":0.0,"top":0.0,"right":0.0,"bottom":0.0},"border":{"enabled":false,"color":4294967295,"width":1.0},"radius":0.0,"action":{"type":"none","target":""}})",
     R"({"alignment":"justify","action":{"type":"navigatePage","target":"p2"}})"},
    {"artText",
     R"({"content":"艺术字","fontSize":56.0,"fontFamily":"","fontWeight":700,"italic":false,"align":"center","color":4294967295,"gradientEnabled":false,"gradientStart":4294956367,"gradientEnd":4294930499,"strokeEnabled":false,"strokeColor":4278190080,"strokeWidth":2.0,"shadowEnabled":false,"shadowColor":1711276032,"shadowBlur":10.0,"shadowOffsetX":3.0,"shadowOffsetY":3.0,"action":{"type":"none","target":""}})",
     R"({"align":"right","action":{"type":"backHome","target":""}})"},
    {"image",
     R"({"source":"","sourceType":"local","fit":"fill","radius":0.0,"action":{"type":"none","target":""}})",
     R"({"sourceType":"network","fit":"contain","action":{"type":"backPrevious","target":""}})"},
    {"button",
     R"({"text":"按钮","fontFamily":"","fontSize":32.0,"fontWeight":500,"textColor":4294967295,"backgroundColor":4284189951,"gradient":{"enabled":false,"colors":[4284189951,4286336511],"beginX":-1.0,"beginY":0.0,"endX":1.0,"endY":0.0},"border":{"enabled":false,"color":4294967295,"width":1.0},"radius":8.0,"imageSource":"","imageFit":"cover","action":{"type":"none","target":""}})",
     R"({"imageFit":"none","action":{"type":"navigatePage","target":"p3"}})"},
    {"marquee",
     R"({"text":"滚动字幕","fontSize":32.0,"textColor":4294967295,"backgroundColor":3422552064,"speed":80.0,"direction":"left"})",
     R"({"direction":"down"})"},
    {"countdown",
     R"({"targetTime":"","title":"倒计时","fontSize":34.0,"textColor":4294967295,"backgroundColor":0,"expiredText":"活动已开始","precision":"second","showTitle":true})",
     R"({"precision":"minute"})"},
    {"qrCode",
     R"({"content":"https://example.com","backgroundColor":4294967295,"foregroundColor":4278190080,"errorCorrectionLevel":"medium"})",
     R"({})"},
    {"countUp",
     R"({"title":"正计时","startTime":"","fontSize":34.0,"textColor":4294967295,"backgroundColor":0,"precision":"second","showTitle":true})",
     R"({"precision":"day"})"},
    {"chart",
     R"({"chartType":"bar","title":"数据图表","labels":[],"values":[30.0,55.0,80.0],"color":4284189951,"showValues":true,"legendPosition":"none","dataOpacity":1.0})",
     R"({"chartType":"pie","labels":["A","B"],"legendPosition":"bottom"})"},
    {"tableList",
     R"({"columns":[],"rows":[["项目A","100"],["项目B","200"]],"headerColor":4281812815,"headerTextColor":4294967295,"textColor":4292927712,"backgroundColor":1711276032,"fontSize":18.0,"scrollSpeed":0.0})",
     R"({"columns":["名称","数值"]})"},
    {"liveStream",
     R"({"source":"https://test-streams.mux.dev/x36xhzz/x36xhzz.m3u8","volume":1.0,"autoPlay":true,"showControls":false})",
     R"({})"},
    {"audio",
     R"({"source":"","volume":1.0,"loop":true,"autoPlay":true,"showControls":true,"defaultCollapsed":false})",
     R"({})"},
    {"time",
     R"({"format":"yyyy-MM-dd HH:mm:ss","fontFamily":"","fontSize":36.0,"fontWeight":400,"textColor":4294967295,"backgroundColor":0,"action":{"type":"none","target":""}})",
     R"({"action":{"type":"navigatePage","target":"p4"}})"},
    {"video",
     R"({"source":"","sourceType":"local","autoPlay":true,"loop":true,"showControls":false,"volume":1.0})",
     R"({"sourceType":"network"})"},
    {"webView", R"({"url":"","allowScroll":true,"allowZoom":true})", R"({})"},
    {"pdf", R"({"source":"","startPage":1,"allowSwipe":true,"allowZoom":true})", R"({})"},
    {"gauge",
     R"({"style":"arc","title":"数据仪表","value":65.0,"unit":"%","minValue":0.0,"maxValue":100.0,"warningValue":70.0,"dangerValue":90.0,"decimals":0,"trackColor":4280957525,"progressColor":4278245007,"warningColor":4294948685,"dangerColor":4294925162,"textColor":4294967295,"backgroundColor":1711276032,"showTicks":true,"showMinMax":true,"useThresholdColors":true})",
     R"({"style":"ring"})"},
    {"imageCarousel",
     R"({"images":[],"intervalSeconds":5.0,"transition":"slide","indicatorStyle":"dots","fit":"fill"})",
     R"({"images":["a.png","https://x.test/b.jpg"],"transition":"flip","indicatorStyle":"numbers","fit":"cover"})"},
    {"videoCarousel",
     R"({"videos":[],"autoPlay":true,"intervalSeconds":15.0,"loop":true,"volume":1.0})",
     R"({"videos":["v.mp4","w.mp4"]})"},
};

// The keys after the common ones, in their written order.
Json ownPart(const Json &written)
{
    Json own = Json::object();
    std::size_t i = 0;
    for (const auto &[key, value] : written.items()) {
        // Skips the first sixteen items by position, not by name, so the own part is only right
        // when the model writes every common key first.
        if (i++ >= kCommonKeys.size())
            own[key] = value;
    }
    return own;
}

std::vector<std::string> keysOf(const Json &object)
{
    std::vector<std::string> keys;
    for (const auto &[key, value] : object.items())
        keys.push_back(key);
    return keys;
}

// Another value of the same kind, chosen so that no clamp of these models changes it.
Json changed(const Json &value)
{
    // For example, true gives false, 400 gives 401, 36.0 gives 18.25 and "x" gives "x改". Lists and
    // objects change each item, so an empty list stays empty, which is why variants supply
    // non-empty lists.
    switch (value.type()) {
    case Json::value_t::boolean:
        return !value.get<bool>();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return value.get<std::int64_t>() + 1;
    case Json::value_t::number_float:
        // Halving and adding 0.25 keeps a value in 0..1 inside that range (1.0 gives 0.75), and
        // the result stays a real.
        return value.get<double>() * 0.5 + 0.25;
    case Json::value_t::string:
        return value.get<std::string>() + "改";
    case Json::value_t::array:
    case Json::value_t::object: {
        Json out = value;
        for (auto &item : out)
            item = changed(item);
        return out;
    }
    // Null and any other kind come back unchanged.
    default:
        return value;
    }
}

// Holds no state; each test reads its ModelCase through GetParam.
class ComponentModels : public ::testing::TestWithParam<ModelCase>
{
};

TEST_P(ComponentModels, CommonKeysOnlyGiveEveryOwnKeyWithItsDefault)
{
    const auto &c = GetParam();
    // Only id and type are given, so every own key takes its default; a built-in type must not
    // fall back to ExtensionComponent.
    const auto model = ComponentFactory::fromJson(Json{{"id", "c1"}, {"type", c.type}});
    ASSERT_EQ(dynamic_cast<const ExtensionComponent *>(model.get()), nullptr);
    EXPECT_EQ(enumName(model->type()).toStdString(), c.type);

    const Json written = model->toJson();
    const auto keys = keysOf(written);
    ASSERT_GT(keys.size(), kCommonKeys.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + kCommonKeys.size()),
              kCommonKeys);
    EXPECT_EQ(written["type"], c.type);
    // Same keys, order, values and number kinds (10.0 against 10).
    EXPECT_EQ(ownPart(written).dump(), Json::parse(c.defaults).dump());
}

TEST_P(ComponentModels, EveryOwnValueSurvivesALoadAndASave)
{
    const auto &c = GetParam();
    const auto defaults = ComponentFactory::fromJson(Json{{"type", c.type}});
    Json stored = defaults->toJson();
    // zIndex 3 differs from the default 0, so a common field changes as well as the own ones.
    stored["zIndex"] = 3;
    const Json own = ownPart(stored);
    // Every own value is changed first, then the variants overwrite the keys changed() cannot
    // vary, such as enumeration names that would no longer name a value after a character is
    // appended.
    for (const auto &[key, value] : own.items())
        stored[key] = changed(value);
    const Json variants = Json::parse(c.variants);
    for (const auto &[key, value] : variants.items())
        stored[key] = value;

    const auto model = ComponentFactory::fromJson(stored);
    // The written text must equal the stored one, so no changed value may have been clamped,
    // dropped or reordered.
    EXPECT_EQ(model->toJson().dump(), stored.dump());
    EXPECT_FALSE(model->equals(*defaults));

    // Through the stored text form as well.
    const auto reread = ComponentFactory::fromJson(Json::parse(model->toJson().dump(2)));
    EXPECT_TRUE(reread->equals(*model));
    EXPECT_TRUE(model->equals(*reread));
}

TEST_P(ComponentModels, CopyWithCommonKeepsClassAndOwnFields)
{
    const auto &c = GetParam();
    Json stored = ComponentFactory::fromJson(Json{{"type", c.type}})->toJson();
    const Json variants = Json::parse(c.variants);
    for (const auto &[key, value] : variants.items())
        stored[key] = value;
    const auto model = ComponentFactory::fromJson(stored);

    ComponentGeometry geometry;
    geometry.x = 40;
    // Name, landscape x and zIndex change; everything else, own fields included, must come out
    // unchanged.
    const auto copy = model->copyWithCommon({.name = QStringLiteral("副本"), .geometry = geometry,
                                             .zIndex = 7});
    const BaseComponent &original = *model;
    const BaseComponent &copied = *copy;
    // typeid on references compares dynamic types, so the copy must be the same concrete class as
    // the original.
    EXPECT_EQ(typeid(copied), typeid(original));

    Json expected = model->toJson();
    expected["name"] = "副本";
    // x is written as a real, hence 40.0.
    expected["x"] = 40.0;
    expected["zIndex"] = 7;
    EXPECT_EQ(copy->toJson().dump(), expected.dump());
    EXPECT_EQ(ownPart(copy->toJson()), ownPart(model->toJson()));
}

// Names each instance after its type, for example
// AllTypes/ComponentModels.CopyWithCommonKeepsClassAndOwnFields/text.
INSTANTIATE_TEST_SUITE_P(AllTypes, ComponentModels, ::testing::ValuesIn(kModels),
                         [](const auto &info) { return std::string(info.param.type); });

} // namespace
