/*
 * Tests JsonService's pretty and compact encoding, its decoding and the failure message for each
 * kind of bad input, then the printed forms of the app's exception classes. The encode tests fix
 * the exact text: keys stay in insertion order, an integer stays distinct from a whole double, and
 * only the required characters are escaped. A decode followed by an encode must give back the same
 * text.
 */
#include "core/errors/app_exceptions.h"
#include "core/services/json_service.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orv;
using orv::test::failureOf;

namespace {

TEST(JsonService, EncodeMapExactText)
{
    // Keys go in as b, a, s, e, o and come out in that order, not sorted.
    Json map = Json::object();
    map["b"] = 1;
    // A whole-number double prints as "10.0", apart from the integer 1.
    map["a"] = 10.0;
    map["s"] = "中文";
    map["e"] = Json::array();
    map["o"] = Json::object();
    // Two-space indent, ": " after keys, and empty containers printed as [] and {}.
    const std::string expected =
        "{\n  \"b\": 1,\n  \"a\": 10.0,\n  \"s\": \"中文\",\n  \"e\": [],\n  \"o\": {}\n}";
    EXPECT_EQ(JsonService::encodeMap(map), expected);
    EXPECT_EQ(JsonService::encodeCompact(map), R"({"b":1,"a":10.0,"s":"中文","e":[],"o":{}})");
    Json escapes = {{"q", "a\"b\\c\n\x01/é"}};
    EXPECT_EQ(JsonService::encodeCompact(escapes), "{\"q\":\"a\\\"b\\\\c\\n\\u0001/é\"}");
}

TEST(JsonService, Failures)
{
    // The NaN sits inside a nested array and still fails the whole encode.
    Json nan = {{"x", {1.0, std::nan("")}}};
    EXPECT_EQ(failureOf([&] { JsonService::encodeMap(nan); }),
              "JsonDataException: 对象包含无法序列化的数据");
    // A lone 0xFF byte is not valid UTF-8.
    Json badUtf8 = {{"x", std::string("\xff")}};
    EXPECT_EQ(failureOf([&] { JsonService::encodeMap(badUtf8); }),
              "JsonDataException: 对象包含无法序列化的数据");
    // Valid JSON with an array root still fails, with a message of its own.
    EXPECT_EQ(failureOf([] { JsonService::decodeMap(std::string_view("[1]")); }),
              "JsonDataException: JSON 根节点必须是对象");
    // Syntax errors and numbers beyond the double range alike.
    for (const char *text : {"{", R"({"a":1e400})", R"({"a":[-1e400]})"})
        EXPECT_EQ(failureOf([&] { JsonService::decodeMap(std::string_view(text)); }),
                  "JsonDataException: JSON 格式无效")
            << text;
    // decodeProject reports out-of-range numbers with the same message as decodeMap.
    EXPECT_EQ(failureOf([] { JsonService::decodeProject(std::string_view(R"({"id":1e999})")); }),
              "JsonDataException: JSON 格式无效");
}

TEST(JsonService, DecodeKeepsOrderAndNumberKinds)
{
    const std::string text = R"({"z":1,"a":2.0,"m":{"y":1,"b":2}})";
    const Json map = JsonService::decodeMap(std::string_view(text));
    // Exact text back: "a" still follows "z", and 2.0 is not turned into 2.
    EXPECT_EQ(JsonService::encodeCompact(map), text);
}

TEST(Exceptions, PrintedForms)
{
    EXPECT_EQ(RepositoryException("x").printed(), "RepositoryException: x");
    // This class prints under the name "RepositoryException".
    EXPECT_EQ(UnsupportedAssetException("y").printed(), "RepositoryException: y");
    EXPECT_EQ(StorageNotInitializedException().printed(),
              "StorageNotInitializedException: 存储服务尚未初始化");
    EXPECT_EQ(InvalidStoragePathException("../x").printed(),
              "InvalidStoragePathException: 非法存储路径 ../x");
    EXPECT_EQ(FileOperationException("f").printed(), "FileOperationException: f");
    // what() gives the same printed form as UTF-8 bytes.
    EXPECT_EQ(QString::fromUtf8(JsonDataException("j").what()), "JsonDataException: j");
    // Every class is one of ours, so screens can catch the base.
    EXPECT_THROW(throw UnsupportedAssetException("u"), AppException);
}

} // namespace
