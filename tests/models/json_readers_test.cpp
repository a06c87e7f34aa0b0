/*
 * Checks the JSON readers that turn loosely typed values into typed fields with a fallback, and
 * the helpers that map enum values to and from their names. jsonInt runs as a value-parameterized
 * suite over IntCase rows, each read with fallback 42, while the other readers are checked with
 * plain assertions.
 */
#include "models/json_readers.h"
#include "models/enums/model_enums.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orv;

namespace {

struct IntCase
{
    const char *json;
    std::int64_t expected;
};

// gtest calls this overload to print a parameter, so failure output shows the JSON text rather
// than the struct's raw bytes.
void PrintTo(const IntCase &c, std::ostream *os)
{
    *os << c.json;
}

class JsonIntTest : public ::testing::TestWithParam<IntCase>
{
};

TEST_P(JsonIntTest, ReadsNumbersOnly)
{
    const auto &c = GetParam();
    EXPECT_EQ(jsonInt(Json::parse(c.json), 42), c.expected) << c.json;
}

constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();

// Only JSON numbers count: the string, boolean, null and array rows give the fallback 42.
// Fractions truncate toward zero (3.9 to 3, -2.5 to -2), values beyond the int64 range clamp to
// its ends, and 4294901760.7 shows that results wider than 32 bits are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonIntTest,
    ::testing::Values(IntCase{R"("12")", 42}, IntCase{"3.9", 3}, IntCase{"-2.5", -2},
                      IntCase{"true", 42}, IntCase{"null", 42}, IntCase{"[]", 42},
                      IntCase{"7", 7}, IntCase{"1e30", kMax}, IntCase{"-1e30", kMin},
                      IntCase{"18446744073709551615", kMax},
                      IntCase{"4294901760.7", 4294901760LL}));

TEST(JsonReaders, DoubleBoolString)
{
    EXPECT_EQ(jsonDouble(Json(7), 1.5), 7.0);
    EXPECT_EQ(jsonDouble(Json(nullptr), 1.5), 1.5);
    EXPECT_EQ(jsonDouble(Json("3"), 1.5), 1.5);
    // Non-finite doubles are refused like non-numbers and give the fallback.
    EXPECT_EQ(jsonDouble(Json(std::numeric_limits<double>::infinity()), 1.5), 1.5);
    EXPECT_EQ(jsonDouble(Json(std::numeric_limits<double>::quiet_NaN()), 1.5), 1.5);
    // Only real JSON booleans count, so the string "false" and the number 0 both give the fallback
    // true.
    EXPECT_TRUE(jsonBool(Json("false"), true));
    EXPECT_TRUE(jsonBool(Json(0), true));
    EXPECT_FALSE(jsonBool(Json(false), true));
    EXPECT_EQ(jsonString(Json(""), "x"), "");
    EXPECT_EQ(jsonString(Json(5), "x"), "x");
    EXPECT_EQ(jsonInt(Json(std::numeric_limits<double>::quiet_NaN()), 9), 9);
}

TEST(JsonReaders, ListsAndMaps)
{
    EXPECT_EQ(jsonStringList(Json::parse(R"(["a",1,null,"b"])")), QStringList({"a", "b"}));
    EXPECT_TRUE(jsonStringList(Json("a")).isEmpty());
    EXPECT_TRUE(jsonMap(Json::parse("[1]")).is_object());
    EXPECT_TRUE(jsonMap(Json::parse("[1]")).empty());
    EXPECT_EQ(jsonDoubleList(Json::parse(R"([1,"2",3.5])")), (std::vector<double>{1.0, 3.5}));
    // The plain "x" row is dropped and the non-string 1 is removed from the last row, which leaves
    // ["c"] at index 1.
    const auto matrix = jsonStringMatrix(Json::parse(R"([["a","b"],"x",[1,"c"]])"));
    ASSERT_EQ(matrix.size(), 2u);
    EXPECT_EQ(matrix[1], QStringList({"c"}));
}

TEST(JsonReaders, EnumFromNameIsExact)
{
    const auto fb = PageTransitionEffect::scale;
    EXPECT_EQ(enumFromName(Json("fade"), fb), PageTransitionEffect::fade);
    EXPECT_EQ(enumFromName(Json("Fade"), fb), fb);
    EXPECT_EQ(enumFromName(Json(" fade"), fb), fb);
    EXPECT_EQ(enumFromName(Json(nullptr), fb), fb);
    EXPECT_EQ(enumFromName(Json(1), fb), fb);
    // "cover" is not a ComponentType name, so the fallback comes back even though it is the
    // unknown value itself.
    EXPECT_EQ(enumFromName(Json("cover"), ComponentType::unknown), ComponentType::unknown);
}

TEST(Enumerations, NamesOrderAndDiagnosticForm)
{
    EXPECT_EQ(enumNames(ComponentType{}).size(), 40u);
    EXPECT_EQ(enumName(ComponentType::meetingSchedule), "meetingSchedule");
    EXPECT_EQ(enumToString(ComponentType::text), "ComponentType.text");
    const auto effects = enumValues<PageEffectType>();
    ASSERT_EQ(effects.size(), 6u);
    EXPECT_EQ(effects.back(), PageEffectType::confetti);
    EXPECT_EQ(enumName(MaterialLibraryType::music), "music");
    // Pins the underlying number as well as the name, so a reordering of the enumerators shows up
    // here.
    EXPECT_EQ(static_cast<int>(MaterialLibraryType::music), 3);
}

} // namespace
