/*
 * Checks the program JSON codec against a fixture file. A canonical program must decode and encode
 * back to the same bytes. Bad dates and a missing resolution fall back to defaults, while a wrong
 * root, broken syntax or a wrongly typed password hash raise exceptions. The exception text is
 * compared exactly.
 */
#include "core/errors/app_exceptions.h"
#include "core/services/json_service.h"
#include "models/project_model.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// ORV_FIXTURES_DIR is a path given at build time. A failed open is reported, and the empty text
// then makes later checks fail.
std::string readFixture(const char *name)
{
    QFile file(QStringLiteral(ORV_FIXTURES_DIR "/programs/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

// Returns an empty string when decoding succeeds, so "" means the text was accepted.
QString failureOf(const std::string &text)
{
    try {
        JsonService::decodeProject(std::string_view(text));
    } catch (const std::exception &e) {
        return describeException(e);
    }
    return {};
}

TEST(ProjectCodec, CanonicalProgramRoundTripsByteIdentical)
{
    const std::string text = readFixture("canonical_program.json");
    const auto program = JsonService::decodeProject(std::string_view(text));
    ASSERT_EQ(program->pages.size(), 2u);
    EXPECT_EQ(program->pages[0]->components.size(), 4u);
    EXPECT_EQ(program->pages[1]->components.size(), 3u);
    // createdAt keeps sub-second precision: the fixture's microsecond count ends in 456.
    EXPECT_EQ(program->createdAt.microsecondsSinceEpoch() % 1000, 456);
    ASSERT_TRUE(program->programSettings);
    EXPECT_EQ(program->programSettings->scheduleRules.size(), 2u);
    EXPECT_EQ(JsonService::encodeProject(*program), text);
    // Reading the written text again gives an equal program.
    EXPECT_TRUE(*JsonService::decodeProject(QString::fromStdString(text)) == *program);
}

// February 30 cannot be parsed, so createdAt falls back to the epoch. The missing
// portraitResolution becomes 1920 by 1080, and updatedAt keeps its fixture value.
TEST(ProjectCodec, MissingPortraitAndBadDatesFallBack)
{
    Json map = JsonService::decodeMap(std::string_view(readFixture("canonical_program.json")));
    map.erase("portraitResolution");
    map["createdAt"] = "2024-02-30T00:00:00Z";
    const auto program = JsonService::decodeProject(JsonService::encodeMap(map));
    EXPECT_EQ(program->portraitResolution.width, 1920.0);
    EXPECT_EQ(program->portraitResolution.height, 1080.0);
    const Json out = JsonService::decodeMap(JsonService::encodeProject(*program));
    EXPECT_EQ(out["createdAt"], "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(out["portraitResolution"].dump(), R"({"width":1920.0,"height":1080.0})");
    EXPECT_EQ(out["updatedAt"], "2025-11-20T17:04:05.250Z");
}

TEST(ProjectCodec, Failures)
{
    EXPECT_EQ(failureOf("[]"), "JsonDataException: JSON 根节点必须是对象");
    EXPECT_EQ(failureOf("{\"pages\": ["), "JsonDataException: JSON 格式无效");
    // A password hash that is a number instead of a string is reported as a structural error
    // rather than replaced.
    EXPECT_EQ(failureOf(R"({"programSettings":{"passwordHash":5}})"),
              "JsonDataException: 项目数据结构无效");
    // Wrong values of every other kind fall back instead of failing.
    EXPECT_EQ(failureOf(R"({"pages":{},"id":3,"programSettings":[],"createdAt":false})"), "");
}

} // namespace
