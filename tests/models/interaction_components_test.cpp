/*
 * Tests interactive components whose own fields include lists of records: detail popups,
 * signatures, surveys, video walls, calendars, and meeting and duty schedules. The shared helpers
 * are given the stored JSON and the expected own keys in written order; expectRoundTrip returns
 * the loaded component for further checks. The tests cover defaults, clamping or its absence per
 * field, title fallbacks, list readers that drop non-objects while keeping order, and
 * copyWithCommon leaving a component's own fields intact when only geometry changes.
 */
#include "component_model_checks.h"

#include "models/components/calendar_component.h"
#include "models/components/duty_schedule_component.h"
#include "models/components/image_text_detail_component.h"
#include "models/components/meeting_schedule_component.h"
#include "models/components/signature_component.h"
#include "models/components/survey_component.h"
#include "models/components/video_wall_component.h"

using namespace orv;
using namespace orv::test;

namespace {

Json parse(const char *text) { return Json::parse(text); }

TEST(InteractionComponents, KeyOrderAndRoundTripFromDefaults)
{
    // An object without "type" or "id" is passed straight to each class's loader, so every own
    // field takes its default.
    const Json empty = Json::object();
    expectRoundTrip<ImageTextDetailComponent>(
        empty, {"blocks", "title", "cover", "buttonText", "showCover", "popupWidthRatio",
                "popupHeightRatio", "accentColor", "textColor", "backgroundColor", "autoScroll"});
    expectRoundTrip<SignatureComponent>(
        empty, {"penColor", "penWidth", "backgroundColor", "hintText", "confirmText",
                "showClearButton", "showConfirmButton"});
    expectRoundTrip<SurveyComponent>(
        empty, {"questions", "title", "description", "submitText", "completedText",
                "accentColor", "textColor", "backgroundColor", "backgroundImage", "randomMode",
                "questionCount", "passRate", "showStartScreen", "timeLimit"});
    expectRoundTrip<VideoWallComponent>(empty, {"videos", "columns", "spacing", "fit", "muted",
                                                "loop", "showLabels", "backgroundColor"});
    expectRoundTrip<CalendarComponent>(
        empty, {"events", "title", "firstDayOfWeek", "showToday", "showEventDots", "accentColor",
                "textColor", "backgroundColor", "todayColor"});
    expectRoundTrip<MeetingScheduleComponent>(
        empty, {"meetings", "title", "showDateHeader", "headerColor", "textColor",
                "backgroundColor", "accentColor"});
    expectRoundTrip<DutyScheduleComponent>(
        empty, {"shifts", "title", "showTodayHighlight", "headerColor", "textColor",
                "backgroundColor", "accentColor"});
}

TEST(InteractionComponents, FilledObjectsRoundTripAndShareListsOnCopy)
{
    // The image block gets "a.png" as its imageSource through the block rule, and the button block
    // reads backHome from its nested action object.
    const auto detail = expectRoundTrip<ImageTextDetailComponent>(
        parse(R"({"id":"c1","blocks":[{"type":"image","content":"a.png"},{"type":"button",
                 "content":"go","action":{"type":"backHome","target":""}}],"cover":"c.png"})"),
        {"blocks", "title", "cover", "buttonText", "showCover", "popupWidthRatio",
         "popupHeightRatio", "accentColor", "textColor", "backgroundColor", "autoScroll"});
    ASSERT_EQ(detail->blocks.size(), 2);
    EXPECT_EQ(detail->blocks[0].imageSource, "a.png");
    EXPECT_EQ(detail->blocks[1].action.type, ButtonActionType::backHome);
    // The list is passed as a pointer to member, so one helper serves every component and list
    // type.
    expectCopySharesLists(detail, &ImageTextDetailComponent::blocks);

    const auto survey = SurveyComponent::fromJson(
        parse(R"({"questions":[{"id":"q1","type":"judge","options":["对","错"]}]})"));
    ASSERT_EQ(survey->questions.size(), 1);
    EXPECT_EQ(survey->questions[0].type, SurveyQuestionType::judge);
    expectCopySharesLists(survey, &SurveyComponent::questions);

    expectCopySharesLists(VideoWallComponent::fromJson(parse(R"({"videos":["a.mp4"]})")),
                          &VideoWallComponent::videos);
    expectCopySharesLists(
        CalendarComponent::fromJson(parse(R"({"events":[{"date":"2024-01-01"}]})")),
        &CalendarComponent::events);
    expectCopySharesLists(MeetingScheduleComponent::fromJson(parse(R"({"meetings":[{}]})")),
                          &MeetingScheduleComponent::meetings);
    expectCopySharesLists(DutyScheduleComponent::fromJson(parse(R"({"shifts":[{}]})")),
                          &DutyScheduleComponent::shifts);

    // A new geometry leaves the calendar's own fields alone.
    const auto calendar =
        CalendarComponent::fromJson(parse(R"({"firstDayOfWeek":0,"todayColor":5})"));
    // Only x differs from a default geometry, and the designated initializer supplies nothing but
    // the geometry.
    ComponentGeometry moved;
    moved.x = 40;
    const auto copy = calendar->copyWithCommon({.geometry = moved});
    // A reference dynamic_cast throws std::bad_cast if the copy is another type, so a wrong copy
    // fails the test instead of dereferencing null.
    const auto &typed = dynamic_cast<const CalendarComponent &>(*copy);
    // Both values differ from their defaults, so a copy that reset its own fields would show here.
    EXPECT_EQ(typed.firstDayOfWeek, 0);
    EXPECT_EQ(typed.todayColor, 5);
    EXPECT_EQ(typed.geometry.x, 40);
}

TEST(InteractionComponents, SurveyDefaultsAndUnclampedCounts)
{
    // Only type and id are stored, so every survey field below is its default.
    const auto s = SurveyComponent::fromJson(parse(R"({"id":"s","type":"survey"})"));
    EXPECT_EQ(s->title, "问卷答题");
    EXPECT_TRUE(s->questions.isEmpty());
    EXPECT_EQ(s->submitText, "提交答卷");
    EXPECT_EQ(s->completedText, "提交成功，感谢参与！");
    EXPECT_EQ(s->passRate, 60);
    EXPECT_EQ(s->timeLimit, 0);
    EXPECT_FALSE(s->showStartScreen);
    EXPECT_FALSE(s->randomMode);

    // These counts are not clamped: negative values and a pass rate above 100 are kept and written
    // back as integers.
    const auto odd = SurveyComponent::fromJson(
        parse(R"({"questionCount":-3,"passRate":150,"timeLimit":-1})"));
    EXPECT_EQ(odd->questionCount, -3);
    EXPECT_EQ(odd->passRate, 150);
    EXPECT_EQ(odd->timeLimit, -1);
    const Json out = odd->toJson();
    EXPECT_EQ(out["questionCount"].dump(), "-3");
    EXPECT_EQ(out["passRate"].dump(), "150");
    // Fractions are truncated, so 2.7 gives 2.
    EXPECT_EQ(SurveyComponent::fromJson(parse(R"({"questionCount":2.7})"))->questionCount, 2);
    // Held as read beyond the 32-bit range too.
    EXPECT_EQ(SurveyComponent::fromJson(parse(R"({"passRate":5000000000})"))->passRate,
              5000000000LL);
}

TEST(InteractionComponents, ClampsAndTolerantValues)
{
    struct DetailCase
    {
        const char *json;
        double width;
        bool showCover, autoScroll;
    };
    // Traces: popupWidthRatio 0.2 becomes 0.4, 1.3 becomes 1, and a missing value gives 0.72.
    // showCover 0 and autoScroll "true" are the wrong kind, so they keep the defaults true and
    // false.
    const DetailCase detailCases[] = {
        {R"({"popupWidthRatio":0.2})", 0.4, true, false},
        {R"({"popupWidthRatio":1.3,"showCover":0,"autoScroll":"true"})", 1, true, false},
        {R"({"showCover":false,"autoScroll":true})", 0.72, false, true},
    };
    for (const auto &c : detailCases) {
        const auto d = ImageTextDetailComponent::fromJson(parse(c.json));
        EXPECT_EQ(d->popupWidthRatio, c.width) << c.json;
        EXPECT_EQ(d->showCover, c.showCover) << c.json;
        EXPECT_EQ(d->autoScroll, c.autoScroll) << c.json;
    }
    // penWidth is clamped to 1..12.
    EXPECT_EQ(SignatureComponent::fromJson(parse(R"({"penWidth":0.5})"))->penWidth, 1.0);
    EXPECT_EQ(SignatureComponent::fromJson(parse(R"({"penWidth":20})"))->penWidth, 12.0);

    struct WallCase
    {
        const char *json;
        int columns;
        double spacing;
    };
    // columns are clamped to 1..8 and truncated, so 3.9 gives 3; spacing is clamped to 0..32 and
    // defaults to 8.
    const WallCase wallCases[] = {
        {R"({"columns":0,"spacing":-5})", 1, 0},
        {R"({"columns":12,"spacing":50})", 8, 32},
        {R"({"columns":3.9})", 3, 8},
    };
    for (const auto &c : wallCases) {
        const auto w = VideoWallComponent::fromJson(parse(c.json));
        EXPECT_EQ(w->columns, c.columns) << c.json;
        EXPECT_EQ(w->spacing, c.spacing) << c.json;
    }
    const auto wall =
        VideoWallComponent::fromJson(parse(R"({"videos":[1,"v.mp4"],"fit":"Cover2"})"));
    EXPECT_EQ(wall->videos, QStringList{"v.mp4"});
    EXPECT_TRUE(wall->muted);
    EXPECT_TRUE(wall->loop);
    EXPECT_FALSE(wall->showLabels);
    EXPECT_EQ(wall->fit, ComponentFit::cover);

    // firstDayOfWeek is only truncated, not range-checked, so 7 and -2 are kept and 1.5 becomes 1.
    for (auto [json, day] : {std::pair{R"({"firstDayOfWeek":0})", 0},
                             {R"({"firstDayOfWeek":7})", 7},
                             {R"({"firstDayOfWeek":-2})", -2},
                             {R"({"firstDayOfWeek":1.5})", 1}})
        EXPECT_EQ(CalendarComponent::fromJson(parse(json))->firstDayOfWeek, day) << json;
}

TEST(InteractionComponents, TitleDefaultsOnlyForNonText)
{
    // An empty string is still a string, so it is kept rather than replaced by the default title.
    const Json emptyTitle = parse(R"({"title":""})");
    EXPECT_EQ(ImageTextDetailComponent::fromJson(emptyTitle)->title, "");
    EXPECT_EQ(CalendarComponent::fromJson(emptyTitle)->title, "");
    // A number and a null are both the wrong kind, so each component falls back to its own default
    // title.
    for (const char *json : {R"({"title":3})", R"({"title":null})"}) {
        const Json bad = parse(json);
        EXPECT_EQ(ImageTextDetailComponent::fromJson(bad)->title, "图文详情");
        EXPECT_EQ(SurveyComponent::fromJson(bad)->title, "问卷答题");
        EXPECT_EQ(CalendarComponent::fromJson(bad)->title, "日历");
        EXPECT_EQ(MeetingScheduleComponent::fromJson(bad)->title, "会议日程");
        EXPECT_EQ(DutyScheduleComponent::fromJson(bad)->title, "值班安排");
    }
}

TEST(InteractionComponents, SubItemListsKeepOrderAndDropNonObjects)
{
    // The non-object "x" is dropped, and the meetings keep their stored order, not their date
    // order.
    const auto meetings = MeetingScheduleComponent::fromJson(
        parse(R"({"meetings":[{"title":"b","date":"2024-05-02"},"x",
                  {"title":"a","date":"2024-05-01"}]})"));
    ASSERT_EQ(meetings->meetings.size(), 2);
    EXPECT_EQ(meetings->meetings[0].title, "b"); // stored order, not sorted by date
    EXPECT_EQ(meetings->meetings[1].title, "a");
    // A string or an object in place of the list array reads as an empty list.
    EXPECT_TRUE(DutyScheduleComponent::fromJson(parse(R"({"shifts":"none"})"))->shifts.isEmpty());
    EXPECT_TRUE(ImageTextDetailComponent::fromJson(parse(R"({"blocks":{"type":"text"}})"))
                    ->blocks.isEmpty());
}

} // namespace
