/*
 * Tests the small records that components keep in lists. Each record has a static fromJson that
 * falls back to a default for any missing or wrong-kind key, and a toJson that writes every key in
 * a fixed order. Free jsonXxxList functions read arrays of these records. The tests cover defaults
 * from an empty object, written key order and round trips, clamping and truncation, the rule that
 * an image block takes its content as its source, and list readers that skip non-object elements.
 */
#include "models/components/calendar_event.h"
#include "models/components/detail_block.h"
#include "models/components/duty_shift.h"
#include "models/components/hotspot_model.h"
#include "models/components/meeting_item.h"
#include "models/components/survey_question.h"
#include "models/components/timeline_entry.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Collects keys in the order items() yields them; the expected lists below are not alphabetical,
// so these checks rely on Json keeping insertion order.
std::vector<std::string> keysOf(const Json &object)
{
    std::vector<std::string> keys;
    for (const auto &[k, v] : object.items())
        keys.push_back(k);
    return keys;
}

TEST(ComponentRecords, DefaultsFromEmptyObject)
{
    // An empty object makes every read fall back, so each assertion below pins one default.
    const Json empty = Json::object();
    const auto meeting = MeetingItem::fromJson(empty);
    EXPECT_TRUE(meeting.title.isEmpty());
    EXPECT_TRUE(meeting.attendees.isEmpty());
    EXPECT_EQ(meeting.color, 0xFF2E7CF6);
    // Meetings, duty shifts and calendar events share the same default colour constant.
    EXPECT_EQ(DutyShift::fromJson(empty).color, 0xFF2E7CF6);
    EXPECT_EQ(CalendarEvent::fromJson(empty).color, 0xFF2E7CF6);

    const auto question = SurveyQuestion::fromJson(empty);
    EXPECT_EQ(question.type, SurveyQuestionType::single);
    EXPECT_TRUE(question.options.isEmpty());
    EXPECT_TRUE(question.required);

    const auto hotspot = HotspotModel::fromJson(empty);
    // The default label applies only when the key is missing or not a string; an empty string is
    // kept, as shown further down.
    EXPECT_EQ(hotspot.label, "热点");
    EXPECT_EQ(hotspot.x, 0.5);
    EXPECT_EQ(hotspot.y, 0.5);
    EXPECT_EQ(hotspot.color, 0xFFFF5B6A);
    EXPECT_EQ(hotspot.action.type, ButtonActionType::none);

    const auto block = DetailBlock::fromJson(empty);
    EXPECT_EQ(block.type, DetailBlockType::text);
    EXPECT_EQ(block.level, 1);
    // A font size of 0.0 is the default; the clamp cases show that negative, string and
    // out-of-range inputs end at 0 or 200.
    EXPECT_EQ(block.fontSize, 0.0);
    EXPECT_EQ(block.lineHeight, 1.7);
    // This literal is the double nearest to 16.0 / 9.0, the same value the clamp cases write as a
    // fraction.
    EXPECT_EQ(block.aspectRatio, 1.7777777777777777);
    EXPECT_EQ(block.radius, 10.0);
    EXPECT_EQ(block.spaceHeight, 16.0);
    EXPECT_EQ(block.fit, ComponentFit::cover);
    EXPECT_EQ(block.layout, DetailImageLayout::imageLeft);

    const auto entry = TimelineEntry::fromJson(empty);
    // Compared as a whole through operator==, so every TimelineEntry field must equal its
    // value-initialised default.
    EXPECT_EQ(entry, TimelineEntry{});
}

// Every record writes all its keys in declared order, and reads its own output back.
template <class R>
void expectWrittenKeys(const std::vector<std::string> &expected)
{
    // Records are returned by value, not by pointer, so toJson is called directly on the result.
    const Json out = R::fromJson(Json::object()).toJson();
    EXPECT_EQ(keysOf(out), expected);
    // The round trip is checked with operator== on records rather than by JSON text, so a field
    // that toJson omits would still fail here.
    EXPECT_EQ(R::fromJson(out), R::fromJson(Json::object()));
}

TEST(ComponentRecords, WrittenKeyOrderAndRoundTrip)
{
    expectWrittenKeys<MeetingItem>({"date", "startTime", "endTime", "title", "location", "host",
                                    "attendees", "description", "color"});
    expectWrittenKeys<DutyShift>(
        {"date", "timeRange", "person", "department", "phone", "remark", "color"});
    expectWrittenKeys<CalendarEvent>({"date", "title", "description", "color"});
    expectWrittenKeys<SurveyQuestion>(
        {"id", "title", "type", "options", "required", "correctAnswer", "explanation"});
    expectWrittenKeys<DetailBlock>({"type", "content", "level", "fontSize", "fontColor", "bold",
                                    "italic", "underline", "align", "lineHeight", "imageSource",
                                    "fit", "aspectRatio", "radius", "caption", "images", "layout",
                                    "action", "spaceHeight", "dividerColor"});
    expectWrittenKeys<HotspotModel>({"id", "label", "x", "y", "detail", "color", "action"});
    expectWrittenKeys<TimelineEntry>({"date", "title", "description", "image"});

    // Enumerations are written as their names, the action as a nested object, and the number kinds
    // are fixed: fontSize is a float, level an integer.
    const Json block = DetailBlock{}.toJson();
    EXPECT_EQ(block["type"], "text");
    EXPECT_EQ(block["fit"], "cover");
    EXPECT_EQ(block["action"].dump(), R"({"type":"none","target":""})");
    EXPECT_TRUE(block["fontSize"].is_number_float());
    EXPECT_TRUE(block["level"].is_number_integer());
    EXPECT_TRUE(block["images"].is_array());
    // Colours are written as plain integers; 0xFF2E7CF6 in decimal is 4281236726.
    EXPECT_EQ(MeetingItem{}.toJson()["color"].dump(), "4281236726");
}

TEST(ComponentRecords, ClampsAndTolerantValues)
{
    struct Case
    {
        const char *json;
        int level;
        double fontSize, lineHeight, aspectRatio, radius, spaceHeight;
    };
    // Traces: level 2.9 becomes 2, 0 becomes 1 and 7 becomes 3. fontSize 500 becomes 200, and -1
    // becomes 0. lineHeight 0.5 becomes 1, and 9 becomes 3. aspectRatio 20 becomes 8, and 0.1
    // becomes 0.2. radius -4 becomes 0, and spaceHeight 300 becomes 200. String or null values
    // take the defaults, so level "2" gives 1.
    const Case cases[] = {
        {R"({"level":2.9,"fontSize":500,"lineHeight":0.5})", 2, 200, 1, 16.0 / 9.0, 10, 16},
        {R"({"level":0,"aspectRatio":20,"radius":-4,"spaceHeight":300})", 1, 0, 1.7, 8, 0, 200},
        {R"({"level":7,"aspectRatio":0.1,"lineHeight":9,"fontSize":-1})", 3, 0, 3, 0.2, 10, 16},
        {R"({"level":"2","fontSize":"12","radius":null})", 1, 0, 1.7, 16.0 / 9.0, 10, 16},
    };
    for (const auto &c : cases) {
        const auto b = DetailBlock::fromJson(Json::parse(c.json));
        EXPECT_EQ(b.level, c.level) << c.json;
        EXPECT_EQ(b.fontSize, c.fontSize) << c.json;
        EXPECT_EQ(b.lineHeight, c.lineHeight) << c.json;
        EXPECT_EQ(b.aspectRatio, c.aspectRatio) << c.json;
        EXPECT_EQ(b.radius, c.radius) << c.json;
        EXPECT_EQ(b.spaceHeight, c.spaceHeight) << c.json;
    }

    // Hotspot positions are clamped to 0..1, so 1.5 gives 1.0 and -0.2 gives 0.0.
    const auto h1 = HotspotModel::fromJson(Json::parse(R"({"x":1.5,"y":-0.2,"label":""})"));
    EXPECT_EQ(h1.x, 1.0);
    EXPECT_EQ(h1.y, 0.0);
    EXPECT_EQ(h1.label, ""); // an empty label stays empty
    // A number label is the wrong kind, so the default label is used, unlike the kept empty string
    // above.
    EXPECT_EQ(HotspotModel::fromJson(Json::parse(R"({"label":3})")).label, "热点");
    EXPECT_EQ(MeetingItem::fromJson(Json::parse(R"({"color":"#FF0000"})")).color, 0xFF2E7CF6);
    // Colours are held as read, without masking, and written back unchanged.
    const auto odd = CalendarEvent::fromJson(Json::parse(R"({"color":-5})"));
    EXPECT_EQ(odd.color, -5);
    EXPECT_EQ(odd.toJson()["color"].dump(), "-5");
    // 4294967296.7 truncates to 4294967296, one past the 32-bit unsigned range, and is kept
    // without wrapping.
    EXPECT_EQ(DutyShift::fromJson(Json::parse(R"({"color":4294967296.7})")).color, 4294967296LL);
}

TEST(ComponentRecords, SurveyQuestionKinds)
{
    // Only a JSON boolean is read: the string "false" and the number 0 both leave the default of
    // true.
    EXPECT_TRUE(SurveyQuestion::fromJson(Json::parse(R"({"required":"false"})")).required);
    EXPECT_TRUE(SurveyQuestion::fromJson(Json::parse(R"({"required":0})")).required);
    EXPECT_FALSE(SurveyQuestion::fromJson(Json::parse(R"({"required":false})")).required);
    // Type names match exactly, so "Multiple" falls back to single.
    EXPECT_EQ(SurveyQuestion::fromJson(Json::parse(R"({"type":"Multiple"})")).type,
              SurveyQuestionType::single);
    EXPECT_EQ(SurveyQuestion::fromJson(Json::parse(R"({"type":"multiple"})")).type,
              SurveyQuestionType::multiple);
    // Non-string options are dropped, and the remaining strings keep their order.
    EXPECT_EQ(SurveyQuestion::fromJson(Json::parse(R"({"options":["A",1,null,"B"]})")).options,
              (QStringList{"A", "B"}));
}

TEST(ComponentRecords, ImageBlockTakesContentAsSource)
{
    // An image block with no imageSource takes it from content, and the written output then holds
    // both keys.
    const auto image = DetailBlock::fromJson(Json::parse(R"({"type":"image","content":"a.png"})"));
    EXPECT_EQ(image.imageSource, "a.png");
    const Json out = image.toJson();
    EXPECT_EQ(out["imageSource"], "a.png");
    EXPECT_EQ(out["content"], "a.png");

    struct Case
    {
        const char *json;
        const char *imageSource;
    };
    // Borrowing happens only for the image type and a missing or non-string imageSource: imageText
    // and untyped blocks stay empty, " " is kept as is, and 7 is replaced by the content.
    const Case cases[] = {
        {R"({"type":"imageText","content":"a.png"})", ""},
        {R"({"type":"image","content":"a.png","imageSource":" "})", " "},
        {R"({"type":"image","content":"a.png","imageSource":"b.png"})", "b.png"},
        {R"({"type":"image","content":"a.png","imageSource":7})", "a.png"},
        {R"({"content":"a.png"})", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DetailBlock::fromJson(Json::parse(c.json)).imageSource, c.imageSource) << c.json;
}

TEST(ComponentRecords, ActionOfBlockAndHotspot)
{
    // An action stored as a string is not an object, so it reads as an empty record: type none,
    // empty target.
    const auto block = DetailBlock::fromJson(Json::parse(R"({"action":"navigatePage"})"));
    EXPECT_EQ(block.action.type, ButtonActionType::none);
    EXPECT_EQ(block.action.target, "");
    const auto hotspot = HotspotModel::fromJson(
        Json::parse(R"({"action":{"type":"navigatePage","target":"p2"}})"));
    EXPECT_EQ(hotspot.action.type, ButtonActionType::navigatePage);
    EXPECT_EQ(hotspot.action.target, "p2");
    EXPECT_EQ(hotspot.toJson()["action"].dump(), R"({"type":"navigatePage","target":"p2"})");
}

TEST(ComponentRecords, ListReadersDropNonObjects)
{
    // Non-object elements ("x", 3, []) are skipped, and the remaining blocks keep their stored
    // order.
    const auto blocks = jsonDetailBlockList(
        Json::parse(R"([{"type":"title"},"x",3,[],{"type":"divider"}])"));
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[0].type, DetailBlockType::title);
    EXPECT_EQ(blocks[1].type, DetailBlockType::divider);

    // Input that is not an array (an object, a string, or a null Json) gives an empty list.
    EXPECT_TRUE(jsonHotspots(Json::parse(R"({"id":"h1"})")).isEmpty());
    EXPECT_TRUE(jsonDutyShiftList(Json("shifts")).isEmpty());
    EXPECT_TRUE(jsonCalendarEventList(Json()).isEmpty());
    const auto meetings = jsonMeetingItemList(Json::parse(R"([{"title":"a"},{"title":"b"},"c"])"));
    ASSERT_EQ(meetings.size(), 2);
    EXPECT_EQ(meetings[0].title, "a");
    EXPECT_EQ(meetings[1].title, "b");
    const auto questions = jsonSurveyQuestionList(Json::parse(R"([null,{"id":"q1"},true])"));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0].id, "q1");
    const auto entries = jsonTimelineEntryList(Json::parse(R"(["2020",{}])"));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0], TimelineEntry{});
}

} // namespace
