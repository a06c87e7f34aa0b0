/*
 * Checks how components built from stored JSON read each of their own fields, and what they write
 * back. Each row of a case table names a component type, one key, a stored value (or none) and the
 * JSON expected in the output. The parameterised test builds an object holding only that type and
 * key, loads it through ComponentFactory::fromJson, and compares the written key. It then reloads
 * the output to check that it stays unchanged. A separate test loads gauges directly to check that
 * a reversed minimum and maximum are put in order and that the value and thresholds are pulled
 * onto the resulting scale.
 */
#include "models/component_factory.h"
#include "models/components/gauge_component.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

// One stored own value (nullptr: the key is missing) and what the model writes back for it.
struct ReadCase
{
    const char *type;
    const char *key;
    // JSON text passed to Json::parse; a raw literal such as R"("0.5")" makes the stored value a
    // JSON string rather than a number, which is how the wrong-kind rules are exercised.
    const char *stored;
    // Expected JSON text; since both sides are compared after dump(), "8.0" and "8" differ, so
    // each row also pins whether the field is written as a float or an integer.
    const char *written;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name a failing
// parameter, printing e.g. artText.fontWeight = 1000 instead of raw bytes.
void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.type << '.' << c.key << " = " << (c.stored ? c.stored : "(missing)");
}

const ReadCase kReadCases[] = {
    // Clamps, and the fields that are kept as read.
    {"text", "fontWeight", "1000", "1000"},
    {"artText", "fontWeight", "1000", "900"},
    {"artText", "fontWeight", "50", "100"},
    {"artText", "fontWeight", "650.9", "650"},
    {"artText", "fontSize", "2", "8.0"},
    {"artText", "fontSize", "500", "400.0"},
    {"artText", "strokeWidth", "-1", "0.0"},
    {"artText", "strokeWidth", "31", "30.0"},
    {"artText", "shadowBlur", "70", "60.0"},
    {"artText", "shadowOffsetX", "-40", "-40.0"},
    {"marquee", "speed", "0", "1.0"},
    {"marquee", "speed", "5000", "1000.0"},
    {"marquee", "fontSize", "500", "300.0"},
    {"countdown", "fontSize", "500", "300.0"},
    {"countUp", "fontSize", "2", "8.0"},
    {"tableList", "fontSize", "500", "120.0"},
    {"tableList", "fontSize", "2", "8.0"},
    {"tableList", "scrollSpeed", "-5", "0.0"},
    {"chart", "dataOpacity", "0", "0.1"},
    {"liveStream", "volume", "1.5", "1.0"},
    {"audio", "volume", "-0.5", "0.0"},
    {"video", "volume", "3", "1.0"},
    {"video", "volume", R"("0.5")", "1.0"},
    {"videoCarousel", "volume", "1.5", "1.0"},
    {"gauge", "decimals", "7", "3"},
    {"gauge", "decimals", "-2", "0"},
    {"gauge", "decimals", "2.9", "2"},
    {"time", "fontSize", "900", "900.0"},
    {"time", "fontWeight", "1200", "1200"},
    {"time", "fontWeight", "650.9", "650"},
    {"imageCarousel", "intervalSeconds", "0", "0.0"},
    {"imageCarousel", "intervalSeconds", "-3", "-3.0"},
    {"videoCarousel", "intervalSeconds", "-3", "-3.0"},
    {"pdf", "startPage", "0", "0"},
    {"pdf", "startPage", "-4", "-4"},
    {"pdf", "startPage", "2.7", "2"},
    {"pdf", "startPage", R"("3")", "1"},
    // Colours: truncated, otherwise held as read.
    {"marquee", "textColor", "4294901760.7", "4294901760"},
    {"text", "backgroundColor", "-5", "-5"},
    {"qrCode", "foregroundColor", R"("#FF0000")", "4278190080"},
    // Kinds: a value of the wrong kind takes the default.
    {"text", "italic", R"("true")", "false"},
    {"text", "fontSize", R"("48")", "36.0"},
    {"webView", "allowScroll", R"("no")", "true"},
    {"countdown", "targetTime", R"("下周一")", R"("下周一")"},
    {"countUp", "startTime", "5", R"("")"},
    {"qrCode", "errorCorrectionLevel", R"("H")", R"("H")"},
    // Enumerations: exact names only.
    {"text", "alignment", R"("middle")", R"("left")"},
    {"artText", "align", nullptr, R"("center")"},
    {"image", "sourceType", R"("web")", R"("local")"},
    {"image", "fit", R"("stretch")", R"("fill")"},
    {"button", "imageFit", R"("x")", R"("cover")"},
    {"marquee", "direction", R"("Up")", R"("left")"},
    {"marquee", "direction", R"("down")", R"("down")"},
    {"countdown", "precision", R"("minutes")", R"("second")"},
    {"video", "sourceType", R"("Network")", R"("local")"},
    {"video", "sourceType", R"("network")", R"("network")"},
    {"imageCarousel", "transition", R"("zoom")", R"("slide")"},
    {"imageCarousel", "indicatorStyle", R"("Dots")", R"("dots")"},
    {"imageCarousel", "fit", R"("cover")", R"("cover")"},
    // Nested records: read from an empty object when the value is not one.
    {"text", "padding", "5", R"({"left":0.0,"top":0.0,"right":0.0,"bottom":0.0})"},
    {"text", "border", R"({"enabled":true})", R"({"enabled":true,"color":4294967295,"width":1.0})"},
    {"time", "action", R"("tap")", R"({"type":"none","target":""})"},
    {"time", "action", "[]", R"({"type":"none","target":""})"},
    {"time", "action", "null", R"({"type":"none","target":""})"},
    {"button", "gradient", R"({"enabled":true,"colors":[1]})",
     R"({"enabled":true,"colors":[4284189951,4286336511],"beginX":-1.0,"beginY":0.0,"endX":1.0,"endY":0.0})"},
    // Lists.
    {"chart", "values", R"([1,"2",3.5])", "[1.0,3.5]"},
    {"chart", "values", "[]", "[30.0,55.0,80.0]"},
    {"chart", "values", R"(["2",true])", "[30.0,55.0,80.0]"},
    {"chart", "values", R"("1,2")", "[30.0,55.0,80.0]"},
    {"chart", "labels", R"("A,B")", "[]"},
    {"tableList", "rows", R"([["a",1,"b"],[1,2],"x",["c"]])", R"([["a","b"],["c"]])"},
    {"tableList", "rows", "[]", "[]"},
    {"tableList", "rows", "[[1],[null]]", "[]"},
    {"tableList", "rows", "5", R"([["项目A","100"],["项目B","200"]])"},
    {"tableList", "columns", R"("A,B")", "[]"},
    {"imageCarousel", "images", R"(["a.png","b.png",1,null])", R"(["a.png","b.png"])"},
    {"imageCarousel", "images", R"("a.png")", "[]"},
    {"videoCarousel", "videos", R"([null,"v.mp4"])", R"(["v.mp4"])"},
};

// Empty fixture that exists only so TEST_P can be parameterised over ReadCase.
class ComponentReadRules : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(ComponentReadRules, StoredValueReadsAndWritesBackAsExpected)
{
    const auto &c = GetParam();
    // Storing just the type and at most one key leaves every other field at its default, so no
    // other value can affect the rule under test.
    Json stored = {{"type", c.type}};
    // A null stored pointer leaves the key out, which tests the missing-key default, e.g.
    // artText.align written as "center".
    if (c.stored)
        stored[c.key] = Json::parse(c.stored);
    const Json written = ComponentFactory::fromJson(stored)->toJson();
    // ASSERT ends the case here if the key is absent, so the next line never indexes a missing key
    // of a const object.
    ASSERT_TRUE(written.contains(c.key));
    EXPECT_EQ(written[c.key].dump(), Json::parse(c.written).dump());
    // What was written reads back to itself.
    EXPECT_EQ(ComponentFactory::fromJson(written)->toJson().dump(), written.dump());
}

// ValuesIn creates one test instance per row of kReadCases.
INSTANTIATE_TEST_SUITE_P(Cases, ComponentReadRules, ::testing::ValuesIn(kReadCases));

// The stored gauge JSON, followed by the five field values expected after loading it.
struct ScaleCase
{
    const char *stored;
    double minValue, maxValue, value, warningValue, dangerValue;
};

TEST(GaugeScale, NormalisedAndValuesBroughtOntoIt)
{
    // Traces: min 200 and max 50 are swapped to 50..200. With min 80 and max 150, the default
    // value 65 and warning 70 rise to 80 while danger 90 stays. With max 50, the string "80" is
    // ignored, and the defaults 65, 70 and 90 all fall to 50. With min equal to max at 10, every
    // value becomes 10.
    const ScaleCase cases[] = {
        {R"({"minValue":200,"maxValue":50})", 50, 200, 65, 70, 90},
        {R"({"minValue":200,"maxValue":50,"value":500})", 50, 200, 200, 70, 90},
        {R"({"minValue":80,"maxValue":150})", 80, 150, 80, 80, 90},
        {R"({"minValue":10,"maxValue":10})", 10, 10, 10, 10, 10},
        {R"({"maxValue":50,"value":"80"})", 0, 50, 50, 50, 50},
        // The thresholds are not ordered against each other.
        {R"({"value":-5,"warningValue":95,"dangerValue":80})", 0, 100, 0, 95, 80},
    };
    for (const auto &c : cases) {
        // Loaded through the gauge class itself, so the stored object needs no "type" key.
        const auto gauge = GaugeComponent::fromJson(Json::parse(c.stored));
        EXPECT_EQ(gauge->minValue, c.minValue) << c.stored;
        EXPECT_EQ(gauge->maxValue, c.maxValue) << c.stored;
        EXPECT_EQ(gauge->value, c.value) << c.stored;
        EXPECT_EQ(gauge->warningValue, c.warningValue) << c.stored;
        EXPECT_EQ(gauge->dangerValue, c.dangerValue) << c.stored;
        // The normalised scale is what is written, so a second load changes nothing.
        EXPECT_TRUE(GaugeComponent::fromJson(gauge->toJson())->equals(*gauge)) << c.stored;
    }
}

} // namespace
